/*
 * tools.cpp - the parts palettes and the template palette: one tool
 * button per object kind and variant (event parts and display parts, each
 * in a scrolling canvas), the template buttons that canvasedit's
 * registrations add, the selection of a tool (19 then 7 to canvasedit),
 * the palettes' placement and the snapping of a resized parts palette to
 * whole rows.
 *
 * The two tables of tools are the one source of the buttons, their ids
 * ((variant << 8) | type) and their places; the default-settings panel
 * lays out its default-object buttons from the same tables.
 */
#include "designmain.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

/* ------------------------------------------------------------------ */
/* The tables                                                          */
/* ------------------------------------------------------------------ */

const DM_TOOL tb_event_tools[DM_EVENT_TOOLS] = {
    {0, 0, 11, 0}, {0, 1, 13, 0}, {0, 2, 14, 0}, {0, 3, 15, 0},
    {1, 0, 18, 0}, {1, 1, 18, 2}, {1, 2, 18, 1}, {1, 3, 29, 0},
    {2, 0, 22, 0}, {2, 1, 22, 1}, {2, 2, 22, 2}, {2, 3, 22, 3}, {2, 4, 22, 4},
    {3, 0, 32, 0}, {3, 1, 32, 1}, {3, 2, 32, 2}, {3, 3, 32, 3}, {3, 4, 32, 4},
    {4, 0, 24, 0}, {4, 1, 24, 1}, {4, 2, 24, 2}, {4, 3, 24, 3},
    {5, 0, 21, 0}, {5, 1, 31, 0}, {5, 2, 16, 0}, {5, 3, 25, 0},
};

const DM_TOOL tb_graph_tools[DM_GRAPH_TOOLS] = {
    {0, 0, 1, 0}, {0, 1, 8, 0}, {0, 2, 19, 0}, {0, 3, 26, 0},
    {1, 0, 3, 0}, {1, 1, 3, 1}, {1, 2, 3, 2}, {1, 3, 4, 1}, {1, 4, 4, 0},
    {2, 0, 5, 0}, {2, 1, 5, 1}, {2, 2, 5, 2}, {2, 3, 5, 3}, {2, 4, 5, 4},
    {3, 0, 50, 0}, {3, 1, 50, 1}, {3, 2, 50, 2},
    {4, 0, 7, 0}, {4, 1, 7, 1}, {4, 2, 7, 2},
    {5, 0, 52, 0}, {5, 1, 52, 1}, {5, 2, 52, 2},
    {6, 0, 6, 0}, {6, 1, 6, 1}, {6, 2, 6, 2},
    {7, 0, 51, 0}, {7, 1, 51, 1}, {7, 2, 51, 2},
    {8, 0, 10, 0}, {8, 1, 10, 1}, {8, 2, 10, 2},
};

namespace {

/* "イベント部品", "表示部品", "テンプレート" */
char kEventTitle[] = "\xa5\xa4\xa5\xd9\xa5\xf3\xa5\xc8\xc9\xf4\xc9\xca";
char kGraphTitle[] = "\xc9\xbd\xbc\xa8\xc9\xf4\xc9\xca";
char kTenpTitle[] = "\xa5\xc6\xa5\xf3\xa5\xd7\xa5\xec\xa1\xbc\xa5\xc8";
char kBack[] = "back";
char kPaletteApl[] = "Brevix User's Window";

/* The palettes' windows while open (a panel the toolkit closed is no
   longer ours). */
Window event_win = 0, graph_win = 0, tenp_win = 0, frame_win = 0;

/* Template names the buttons own. */
char *tenp_label[DM_TENP_MAX];

}  // namespace

#define PALETTE(title) \
    {KPROC, 0, 0, 400, 400, 3, 1, 1, 0, kPaletteApl, title, NULL, kGray, kBlack, kGray, 60}

Ktpanel asi_ev_menu = PALETTE(kEventTitle);
Ktpanel graph_menu = PALETTE(kGraphTitle);
Ktpanel tenp_menu = PALETTE(kTenpTitle);
Ktpanel tenp_frame = {KSUBP, 20, 40, 340, 340, 0, 0, 0, 0, NULL, NULL, NULL,
                      kGray, kBlack, kGray, 60};

Ktcanv tb_event_canvas = {{KOCANV, NULL, 1}, 1, 20, 40, 344, 344, 2, 340, 6 * DM_TOOL_SIZE,
                          0, 0, kBack, kBack, kWhite, kBlack, NULL};
Ktcanv tb_graph_canvas = {{KOCANV, NULL, 1}, 1, 20, 40, 344, 344, 2, 340, 9 * DM_TOOL_SIZE,
                          0, 0, kBack, kBack, kWhite, kBlack, NULL};
Ktobj *event_palette_tree[] = {&tb_event_canvas.hed, NULL};
Ktobj *graph_palette_tree[] = {&tb_graph_canvas.hed, NULL};

Ktbutn tb_event_tool[DM_EVENT_TOOLS + 1];
Ktbutn tb_graph_tool[DM_GRAPH_TOOLS];
Ktobj *event_tool_tree[DM_EVENT_TOOLS + 1];
Ktobj *graph_tool_tree[DM_GRAPH_TOOLS + 1];

Ktrect tb_tenp_rect = {{KORECT, NULL, 1}, 5, 18, 38, 344, 344, 2, kGray, kWhite, kDark};
Ktsbar tb_tenp_sbar = {{KOSBAR, NULL, 1}, 0, 362, 40, 20, 340, 100, kGray, kOnGray, kWhite,
                       kDark, NULL, 0, NULL};
Ktobj *tenp_panel_tree[] = {&tb_tenp_rect.hed, &tb_tenp_sbar.hed, NULL};
Ktobj *tenp_butn_tree[DM_TENP_MAX + 1];
Ktcomb tb_tenp_menu = {{KOCOMB, NULL, 1}, 0, 0, tenp_butn_tree, NULL};
Ktbutn tb_tenp_tool_button = {{KOBUTN, NULL, 1}, 1, 0, 0, DM_TOOL_SIZE, DM_TOOL_SIZE, 2, 0,
                              NULL, kGray, kOnGray, kWhite, kDark, kBlack, kBlack, 0,
                              BUTTON_CALLBACK(pr_tenp_button_on),
                              BUTTON_CALLBACK(pr_tool_button_off), 0, NULL, NULL};
int ct_tenp_button = 0;
int ct_line = 0;

Ktcore *core_event = NULL, *core_graph = NULL, *core_tenp = NULL, *core_tenp_frame = NULL;

namespace {

/* One tool button from its table row. */
void make_tool(Ktbutn *b, const DM_TOOL &t, dm_butn_fn on)
{
    memset(b, 0, sizeof *b);
    b->hed.type = KOBUTN;
    b->hed.flag = 1;
    b->mode = 1;
    b->x = t.col * DM_TOOL_SIZE;
    b->y = t.row * DM_TOOL_SIZE;
    b->w = b->h = DM_TOOL_SIZE;
    b->wh = 2;
    b->font = -1;  /* the symbol is X bitmap data */
    b->sym = dm_tool_icon(t.type, t.variant);
    b->pc1 = kGray;
    b->pc2 = kOnGray;
    b->hc1 = kWhite;
    b->hc2 = kDark;
    b->sc1 = kBlack;
    b->sc2 = kBlack;
    b->bid = (XID)((t.variant << 8) | t.type);
    b->subon = on;
    b->suboff = BUTTON_CALLBACK(pr_tool_button_off);
}

void make_tools()
{
    static bool made = false;
    if (made)
        return;
    made = true;
    for (int i = 0; i < DM_EVENT_TOOLS; i++) {
        make_tool(&tb_event_tool[i], tb_event_tools[i], BUTTON_CALLBACK(pr_event_button_on));
        event_tool_tree[i] = &tb_event_tool[i].hed;
    }
    event_tool_tree[DM_EVENT_TOOLS] = NULL;
    for (int i = 0; i < DM_GRAPH_TOOLS; i++) {
        make_tool(&tb_graph_tool[i], tb_graph_tools[i], BUTTON_CALLBACK(pr_graph_button_on));
        graph_tool_tree[i] = &tb_graph_tool[i].hed;
    }
    graph_tool_tree[DM_GRAPH_TOOLS] = NULL;
}

bool open_palette(Ktcore *c, Window w) { return dm_alive(c, w); }

/* The content panel of a palette's canvas while the palette is open. */
Ktcore *content(int which)
{
    if (which == 1 && open_palette(core_event, event_win))
        return TKcanvcore(&tb_event_canvas);
    if (which == 2 && open_palette(core_graph, graph_win))
        return TKcanvcore(&tb_graph_canvas);
    if (which == 3 && open_palette(core_tenp_frame, frame_win))
        return core_tenp_frame;
    return NULL;
}

Ktbutn *menu_button(int which)
{
    return which == 1 ? &tb_event_button : which == 2 ? &tb_graph_button : &tb_tenp_button;
}

/* Switch every button of a tree but one off, redrawn in core. */
void others_off(Ktcore *core, Ktobj **tree, Ktbutn *except)
{
    pr_other_button_off(core, (Ktbutn **)tree, except);
}

/* Place template button n (from 0). */
void place_tenp(Ktbutn *b, int n)
{
    b->x = (n % 5) * DM_TOOL_SIZE;
    b->y = (n / 5) * DM_TOOL_SIZE;
}

/* The rows and the scroll bar's length after the count changed. */
void tenp_rows()
{
    ct_line = (ct_tenp_button + 4) / 5;
    int bl = ct_line < 6 ? 100 : 100 / (ct_line / 5);
    tb_tenp_sbar.bl = bl;
    Ktcore *fc = content(3);
    if (fc && open_palette(core_tenp, tenp_win))
        TKdisplay(core_tenp, 0, &tb_tenp_sbar);
}

/* Enter the template group into the frame again (open palette only). */
void tenp_reenter()
{
    Ktcore *fc = content(3);
    if (!fc)
        return;
    TKdelete(fc, 0, &tb_tenp_menu);
    TKclear(fc);
    TKentry(fc, 0, &tb_tenp_menu);
}

}  // namespace

/* ------------------------------------------------------------------ */
/* Placement, opening and closing                                      */
/* ------------------------------------------------------------------ */

/*
 * dm_palette_place --
 *      The display-parts palette at the lower right, left of the main
 *      panel; the event-parts palette left of it; the template palette
 *      centred.
 */
void dm_palette_place(void)
{
    make_tools();
    if (!root)
        return;
    int rw = root->rw, rh = root->rh;
    int gx = rw - graph_menu.ww - 2 * graph_menu.bw - kinf.ww - 2 * kinf.bw;
    graph_menu.wx = gx - RootMarginRight;
    graph_menu.wy = rh - graph_menu.wh - 2 * graph_menu.bw - RootMarginBottom;
    asi_ev_menu.wx = gx - asi_ev_menu.ww - 2 * asi_ev_menu.bw - RootMarginRight;
    asi_ev_menu.wy = rh - asi_ev_menu.wh - 2 * asi_ev_menu.bw - RootMarginBottom;
    pr_window_center(root, &tenp_menu);
}

/*
 * dm_palette --
 *      Open (on 1) or close (on 0) palette which (1 event parts, 2
 *      display parts, 3 templates).  Opening: the palette as a child of
 *      the main panel, its close and geometry callbacks, the canvas and
 *      the tool buttons in its content panel (templates: the frame panel,
 *      the frame rectangle, the scroll bar and the template group).
 *      Closing: the menu button off, redrawn, and the palette closed.  A
 *      palette that cannot be opened leaves the menu button as it is.
 */
void dm_palette(Ktcore *core, int which, int on)
{
    make_tools();
    Ktcore **pc = which == 1 ? &core_event : which == 2 ? &core_graph : &core_tenp;
    Window *pw = which == 1 ? &event_win : which == 2 ? &graph_win : &tenp_win;
    Ktpanel *panel = which == 1 ? &asi_ev_menu : which == 2 ? &graph_menu : &tenp_menu;
    if (!on) {
        Ktbutn *mb = menu_button(which);
        mb->flg = 0;
        dm_redraw(core1, mb);
        if (open_palette(*pc, *pw))
            TKclose(*pc);
        *pc = NULL;
        *pw = 0;
        if (which == 3) {
            core_tenp_frame = NULL;
            frame_win = 0;
            tb_tenp_menu.hed.id = NULL;
        }
        return;
    }
    if (open_palette(*pc, *pw) || !core)
        return;
    Ktcore *c = TKopen(root, core->kit, panel);
    if (!c)
        return;
    *pc = c;
    *pw = c->kit;
    if (which == 3) {
        TKnotify(c, KEXIT, (KTfunc)pr_tenp_end);
        TKnotify(c, KEVNT, (KTfunc)pr_tenp_evnt);
        core_tenp_frame = TKopen(root, c->kit, &tenp_frame);
        if (!core_tenp_frame)
            return;
        frame_win = core_tenp_frame->kit;
        TKentry(c, KARRAY, tenp_panel_tree);
        TKentry(core_tenp_frame, 0, &tb_tenp_menu);
        return;
    }
    TKnotify(c, KEXIT, (KTfunc)(which == 1 ? pr_event_end : pr_graph_end));
    TKnotify(c, KEVNT, (KTfunc)(which == 1 ? pr_event_evnt : pr_graph_evnt));
    Ktcanv *canvas = which == 1 ? &tb_event_canvas : &tb_graph_canvas;
    TKentry(c, 0, canvas);
    Ktcore *cc = TKcanvcore(canvas);
    if (cc)
        TKentry(cc, KARRAY, which == 1 ? event_tool_tree : graph_tool_tree);
}

void dm_palettes_close(Ktcore *core)
{
    (void)core;
    for (int which = 1; which <= 3; which++)
        if (menu_button(which)->flg || content(which))
            dm_palette(core1, which, 0);
}

int pr_sub_menu_button_on(Ktcore *core, Ktbutn *button, int event)
{
    if (event == 4 && button)
        dm_palette(core, (int)button->bid, 1);
    return 0;
}

int pr_sub_menu_button_off(Ktcore *core, Ktbutn *button, int event)
{
    if (event == 4 && button)
        dm_palette(core, (int)button->bid, 0);
    return 0;
}

/* Close requests: the menu button goes off and the palette closes. */
namespace {
int palette_end(int which)
{
    Ktcore **pc = which == 1 ? &core_event : which == 2 ? &core_graph : &core_tenp;
    Ktbutn *mb = menu_button(which);
    mb->flg = 0;
    dm_redraw(core1, mb);
    /* the toolkit closes the panel on our 0 */
    *pc = NULL;
    (which == 1 ? event_win : which == 2 ? graph_win : tenp_win) = 0;
    if (which == 3) {
        core_tenp_frame = NULL;
        frame_win = 0;
        tb_tenp_menu.hed.id = NULL;
    }
    return 0;
}
}  // namespace

int pr_event_end(Ktcore *core)
{
    (void)core;
    return palette_end(1);
}

int pr_graph_end(Ktcore *core)
{
    (void)core;
    return palette_end(2);
}

int pr_tenp_end(Ktcore *core)
{
    (void)core;
    return palette_end(3);
}

/*
 * pr_panel_snap --
 *      The height of a parts palette whose height was changed to
 *      requested: the first k (1, 2, ... while the content holds k rows)
 *      with requested < k rows + margin gives k rows + margin; past the
 *      content's rows, content + margin when that is below the request.
 *      margin = 2 x bevel + canvas y + 16.  Results: the new height, or
 *      -1 when it stays as requested; *canvas_h the canvas's height.
 */
int pr_panel_snap(int requested, int content_h, int canvas_y, int bevel, int *canvas_h)
{
    int margin = 2 * bevel + canvas_y + 16;
    int rows = content_h / DM_TOOL_SIZE;
    for (int k = 1; k <= rows; k++) {
        if (requested < k * DM_TOOL_SIZE + margin) {
            *canvas_h = k * DM_TOOL_SIZE + 2 * bevel;
            return k * DM_TOOL_SIZE + margin;
        }
    }
    if (content_h + margin < requested) {
        *canvas_h = content_h + 2 * bevel;
        return content_h + margin;
    }
    return -1;
}

namespace {

/*
 * palette_resize --
 *      Geometry change of a parts palette: the new position is kept; a
 *      new height snaps to whole rows of tool buttons (the canvas
 *      follows); the panel is changed when its width changed or its
 *      height was snapped.
 */
int palette_resize(Ktcore *core, Ktpanel *panel, Ktcanv *canvas, int type, Ktconfig *info)
{
    if (type != 0 || !info || !core)
        return 0;
    panel->wx = info->wx;
    panel->wy = info->wy;
    bool change = info->ww != panel->ww;
    panel->ww = info->ww;
    if (info->wh != panel->wh) {
        int ch = canvas->h;
        int h = pr_panel_snap(info->wh, canvas->ch, canvas->y, canvas->wh, &ch);
        if (h > 0) {
            panel->wh = h;
            canvas->h = ch;
            change = true;
        } else {
            panel->wh = info->wh;
        }
    }
    if (change) {
        Ktpanel p = *panel;
        TKchgpanel(core, &p);
        /* the canvas lays itself out again at a plain draw */
        TKdisplay(core, 0, canvas);
    }
    return 0;
}

}  // namespace

int pr_event_evnt(Ktcore *core, int type, Ktconfig *info)
{
    return palette_resize(core, &asi_ev_menu, &tb_event_canvas, type, info);
}

int pr_graph_evnt(Ktcore *core, int type, Ktconfig *info)
{
    return palette_resize(core, &graph_menu, &tb_graph_canvas, type, info);
}

int pr_tenp_evnt(Ktcore *core, int type, Ktconfig *info)
{
    (void)core;
    if (type == 0 && info) {
        tenp_menu.wx = info->wx;
        tenp_menu.wy = info->wy;
    }
    return 0;
}

/* ------------------------------------------------------------------ */
/* Tool selection                                                      */
/* ------------------------------------------------------------------ */

void dm_tools_off(Ktbutn *except)
{
    make_tools();
    others_off(content(1), event_tool_tree, except);
    others_off(content(2), graph_tool_tree, except);
    others_off(content(3), tenp_butn_tree, except);
}

/*
 * pr_tool_button_on --
 *      A tool button pressed (button NULL: canvasedit's 19).  The paste
 *      button goes off, every other tool button off; without canvasedit
 *      or while propedit shows an error the pressed button goes off
 *      again.  Otherwise canvasedit gets 19 with the cleared request and
 *      then 7 with the button's type and variant (a template's label with
 *      type 255).  Results: 0.
 */
int pr_tool_button_on(Ktcore *core, Ktbutn *button)
{
    if (tb_paste_button.flg) {
        tb_paste_button.flg = 0;
        dm_redraw(core1, &tb_paste_button);
    }
    dm_tools_off(button);
    if (tb_window_id[BM_SLOT_CE] == 0 || fl_error != 0) {
        if (button) {
            button->flg = 0;
            if (core && TKobjchk(core, &button->hed))
                TKdisplay(core, 0, button);
        }
        return 0;
    }
    edit.type = 0;
    edit.mode = 0;
    if (!button)
        return 0;
    char buf[BM_EDIT_SIZE];
    pr_edit_pack(&edit, buf);
    pr_send(core1, tb_window_id[BM_SLOT_CE], BM_TOOL_RESET, buf, sizeof buf, NULL);
    int id = (int)button->bid;
    edit.type = id & 0xFF;
    edit.mode = (id >> 8) & 0xFF;
    if (edit.type == 255 && button->sym) {
        memset(edit.label, 0, sizeof edit.label);
        strncpy(edit.label, button->sym, sizeof edit.label - 1);
    }
    pr_edit_pack(&edit, buf);
    pr_send(core1, tb_window_id[BM_SLOT_CE], BM_TOOL, buf, sizeof buf, NULL);
    return 0;
}

/*
 * pr_tool_button_off --
 *      A tool button switched off (press): the request is cleared and
 *      canvasedit gets 7 with type 0.
 */
int pr_tool_button_off(Ktcore *core, Ktbutn *button, int event)
{
    (void)core;
    (void)button;
    if (event != 4)
        return 0;
    edit.type = 0;
    edit.mode = 0;
    if (tb_window_id[BM_SLOT_CE] == 0)
        return 0;
    char buf[BM_EDIT_SIZE];
    pr_edit_pack(&edit, buf);
    pr_send(core1, tb_window_id[BM_SLOT_CE], BM_TOOL, buf, sizeof buf, NULL);
    return 0;
}

int pr_event_button_on(Ktcore *core, Ktbutn *button, int event)
{
    return event == 4 ? pr_tool_button_on(core, button) : 0;
}

int pr_graph_button_on(Ktcore *core, Ktbutn *button, int event)
{
    return event == 4 ? pr_tool_button_on(core, button) : 0;
}

int pr_tenp_button_on(Ktcore *core, Ktbutn *button, int event)
{
    return event == 4 ? pr_tool_button_on(core, button) : 0;
}

/* ------------------------------------------------------------------ */
/* Templates                                                           */
/* ------------------------------------------------------------------ */

/*
 * pr_tenp_name_entry --
 *      Message 47: a button for a new template (its own copy of the
 *      name), placed and numbered after the others; nothing when 300
 *      exist.  Results: 0, -1 when none was added.
 */
int pr_tenp_name_entry(Ktcore *core, char *name)
{
    (void)core;
    if (ct_tenp_button >= DM_TENP_MAX || !name)
        return -1;
    Ktbutn *b = (Ktbutn *)calloc(1, sizeof(Ktbutn));
    char *label = strdup(name);
    if (!b || !label) {
        free(b);
        free(label);
        return -1;
    }
    *b = tb_tenp_tool_button;
    b->sym = label;
    b->flg = 0;
    b->hed.id = NULL;
    b->event = NULL;
    b->pix = NULL;
    int n = ct_tenp_button;
    place_tenp(b, n);
    b->bid = (XID)((((n + 1) & 0xFF) << 8) | 255);
    tenp_label[n] = label;
    tenp_butn_tree[n] = &b->hed;
    tenp_butn_tree[n + 1] = NULL;
    ct_tenp_button++;
    tenp_reenter();
    tenp_rows();
    return 0;
}

/*
 * pr_tenp_name_chg --
 *      Message 48: the first button labelled name1 is renamed to name2,
 *      or removed when name2 is empty; the buttons after a removed one
 *      move up a place and keep their ids.  Results: 0, -1 when no
 *      button has that name.
 */
int pr_tenp_name_chg(Ktcore *core, ST_TENP_MSG *name_inf)
{
    (void)core;
    int n = 0;
    while (n < ct_tenp_button && strcmp(tenp_label[n], name_inf->name1) != 0)
        n++;
    if (n >= ct_tenp_button)
        return -1;
    Ktbutn *b = (Ktbutn *)tenp_butn_tree[n];
    if (name_inf->name2[0]) {
        char *label = strdup(name_inf->name2);
        if (!label)
            return -1;
        free(tenp_label[n]);
        tenp_label[n] = label;
        b->sym = label;
        Ktcore *fc = content(3);
        if (fc && TKobjchk(fc, &b->hed))
            TKdisplay(fc, 0, b);
        return 0;
    }
    Ktcore *fc = content(3);
    if (fc)
        TKdelete(fc, 0, &tb_tenp_menu);
    free(tenp_label[n]);
    free(b);
    for (int i = n; i + 1 < ct_tenp_button; i++) {
        tenp_label[i] = tenp_label[i + 1];
        tenp_butn_tree[i] = tenp_butn_tree[i + 1];
        place_tenp((Ktbutn *)tenp_butn_tree[i], i);
    }
    ct_tenp_button--;
    tenp_label[ct_tenp_button] = NULL;
    tenp_butn_tree[ct_tenp_button] = NULL;
    tenp_reenter();
    tenp_rows();
    return 0;
}

int pr_tenp_bitmap_set(void)
{
    return 0;
}

/*
 * pr_tenp_delete --
 *      Messages 1 and 59: every template button leaves the frame and is
 *      freed with its label.
 */
int pr_tenp_delete(void)
{
    Ktcore *fc = content(3);
    if (fc) {
        TKdelete(fc, 0, &tb_tenp_menu);
        TKclear(fc);
    }
    for (int i = 0; i < ct_tenp_button; i++) {
        free(tenp_label[i]);
        free(tenp_butn_tree[i]);
        tenp_label[i] = NULL;
        tenp_butn_tree[i] = NULL;
    }
    tenp_butn_tree[0] = NULL;
    ct_tenp_button = 0;
    tb_tenp_menu.y = 0;
    tenp_reenter();
    tenp_rows();
    return 0;
}

/*
 * pr_tenp_sbar --
 *      The template palette scrolled to bp (0 to 100): the group moves to
 *      y = (bp x rows / 100) x -68 and is entered again when that changed.
 */
int pr_tenp_sbar(Ktcore *core, int bp, Ktsbar *sbar)
{
    (void)core;
    (void)sbar;
    int y = (bp * ct_line / 100) * -DM_TOOL_SIZE;
    if (y == tb_tenp_menu.y)
        return 0;
    tb_tenp_menu.y = y;
    tenp_reenter();
    return 0;
}
