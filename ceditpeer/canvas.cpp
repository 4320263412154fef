/*
 * canvas.cpp - what the peer does as the canvas editor: it reads the
 * record files of a loaded design with the library and shows the objects
 * read-only, makes the record files of new objects from the default
 * files or the library's default objects, hands out fresh labels and
 * writes the save list.
 *
 * One table holds what the peer knows of each object kind: how its record
 * is read, where the toolkit record lies in it, which members are
 * callbacks or identifiers (cleared before the object is shown), and how
 * the library's default object of a variant is written.  Kinds without a
 * way to show them read-only here are read and listed, not drawn.
 */
#include "peer.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace peer {

namespace {

/* One record held: its label, its kind and, when shown, the toolkit
   object entered in the panel (owned by the record's storage). */
struct Held {
    // Taken from the record itself once it has been read, or the fresh label for an object made
    // here; for CONFIG it is the fixed file name.
    std::string label;
    // The line this entry gives to the save list, so a loaded record is saved back under the very
    // path the load list named.
    std::string path;
    int type;
    // Frees the record with the last reference; null for CONFIG, groups and objects made by
    // canvas_new_object, which hold no record in memory.
    std::shared_ptr<void> storage;
    // Points into storage and owns nothing, so it is valid only while storage lives; NULL when the
    // entry is listed only.
    Ktobj *obj;
};

// Kept in the order of loading and making, which is also the order of the save list within groups
// and within objects.
std::vector<Held> held;
// Labels of groups and objects but not of CONFIG; taken() searches it, so a label in use is
// refused even when its file lies elsewhere.
std::vector<std::string> labels;
std::string window_label, window_path;
ST_CONFIG config;
bool have_config = false;

// Stands for each absent text the library's writers ask for; an array because they take char *,
// which a string literal does not convert to in C++.
char E[] = "";

/* What the peer knows of one kind. */
struct Kind {
    int type;
    /* read the record at fp; the storage and the object to show (NULL:
       listed only) */
    std::function<bool(FILE *, std::shared_ptr<void> *, Ktobj **)> read;
    /* write the library's default object of a variant */
    std::function<int(FILE *, int, char *)> write_default;
};

/* A reader of kind R whose toolkit record is member m; clear() strips
   callbacks and identifiers; show false lists the kind only. */
template <typename R, typename O>
std::function<bool(FILE *, std::shared_ptr<void> *, Ktobj **)> reader(
    int (*rd)(FILE *, R *), O R::*m, bool show, std::function<void(O *)> clear = nullptr)
{
    // The captured reader and member pointer let one function type serve every record type. On
    // failure neither *st nor *obj is touched, so the caller's null values stay.
    return [rd, m, show, clear](FILE *fp, std::shared_ptr<void> *st, Ktobj **obj) {
        // Memory from calloc needs free as the deleter, since the default one would call delete.
        // The zero fill gives members the reader leaves alone a defined value.
        auto r = std::shared_ptr<R>((R *)calloc(1, sizeof(R)), free);
        if (!r || rd(fp, r.get()) != 0)
            return false;
        // The address lies inside the block r owns; handing r to *st is what keeps it valid after
        // the return.
        O *o = &(r.get()->*m);
        if (clear)
            clear(o);
        *st = r;
        *obj = show ? (Ktobj *)o : NULL;
        return true;
    };
}

template <typename T, size_t N> int clamp(int v, T (&)[N])
{
    // An index outside the table falls back to entry 0, not to the nearest end: with three entries
    // 2 stays 2, while 3 and -1 both give 0.
    return v < 0 || v >= (int)N ? 0 : v;
}

const std::vector<Kind> &kinds()
{
    // Built once, at the first call, and const, so the pointers kind_of() returns stay valid until
    // the program ends.
    static const std::vector<Kind> k = {
        {KOTEXT, reader(pr_text_read, &ST_FIL_TEXT::text, true),
         [](FILE *fp, int, char *l) { return pr_text_write(fp, &tb_text_def[0], l); }},
        {KOLINE, reader(pr_line_read, &ST_FIL_LINE::line, true),
         [](FILE *fp, int v, char *l) { return pr_line_write(fp, &tb_line_def[clamp(v, tb_line_def)], l); }},
        {KOKEI, reader(pr_kei_read, &ST_FIL_KEI::kei, true),
         [](FILE *fp, int v, char *l) { return pr_kei_write(fp, &tb_kei_def[clamp(v, tb_kei_def)], l); }},
        {KORECT, reader(pr_rect_read, &ST_FIL_RECT::rect, true),
         [](FILE *fp, int v, char *l) { return pr_rect_write(fp, &tb_rect_def[clamp(v, tb_rect_def)], l); }},
        {KOARC, reader(pr_arc_read, &ST_FIL_ARC::arc, true),
         [](FILE *fp, int v, char *l) { return pr_arc_write(fp, &tb_arc_def[clamp(v, tb_arc_def)], l); }},
        {KOPOLY, reader(pr_poly_read, &ST_FIL_POLY::poly, true),
         [](FILE *fp, int v, char *l) { return pr_poly_write(fp, &tb_poly_def[clamp(v, tb_poly_def)], l); }},
        {KOIMAG, reader(pr_imag_read, &ST_FIL_IMAG::imag, false),
         [](FILE *fp, int, char *l) { return pr_imag_write(fp, &tb_imag_def[0], l, E); }},
        {KOBOXC, reader(pr_boxc_read, &ST_FIL_BOXC::boxc, true),
         [](FILE *fp, int v, char *l) { return pr_boxc_write(fp, &tb_boxc_def[clamp(v, tb_boxc_def)], l); }},
        {KOBUTN,
         reader<ST_FIL_BUTN, Ktbutn>(pr_button_read, &ST_FIL_BUTN::butn, true,
                                     [](Ktbutn *b) {
                                         b->subon = NULL;
                                         b->suboff = NULL;
                                         b->bid = 0;
                                     }),
         [](FILE *fp, int, char *l) { return pr_button_write(fp, &tb_button_def[0], l, E, E, E, E); }},
        {KOINPUT, reader(pr_input_read, &ST_FIL_INPUT::input, false),
         [](FILE *fp, int v, char *l) { return pr_input_write(fp, &tb_input_def[clamp(v, tb_input_def)], l, E, E, E); }},
        {KOSBAR, reader(pr_sbar_read, &ST_FIL_SBAR::sbar, false),
         [](FILE *fp, int, char *l) { return pr_sbar_write(fp, &tb_sbar_def[0], l, E); }},
        {KOPOIT, reader(pr_poit_read, &ST_FIL_POIT::poit, false),
         [](FILE *fp, int, char *l) { return pr_poit_write(fp, &tb_poit_def[0], l, E, E); }},
        {KOMOVE, reader(pr_move_read, &ST_FIL_MOVE::move, false),
         [](FILE *fp, int, char *l) { return pr_move_write(fp, &tb_move_def[0], l, E); }},
        {KOMENU, reader(pr_menu_read, &ST_FIL_MENU::menu, false),
         [](FILE *fp, int, char *l) { return pr_menu_write(fp, &tb_menu_def[0], l, E); }},
        {KOBARG, reader(pr_barg_read, &ST_FIL_BARG::barg, false), nullptr},
        {KOITEXT, reader(pr_itext_read, &ST_FIL_ITEXT::itext, false),
         [](FILE *fp, int v, char *l) { return pr_itext_write(fp, &tb_itext_def[clamp(v, tb_itext_def)], l, E, E, E); }},
        {KORAST, reader(pr_rast_read, &ST_FIL_RAST::rast, false),
         [](FILE *fp, int, char *l) { return pr_rast_write(fp, &tb_rast_def[0], l); }},
        {KOTABLE, reader(pr_table_read, &ST_FIL_TABLE::table, false),
         [](FILE *fp, int, char *l) { return pr_table_write(fp, &tb_table_def, l, E, E); }},
        {KOIDATA, reader(pr_idata_read, &ST_FIL_IDATA::idata, false),
         [](FILE *fp, int v, char *l) { return pr_idata_write(fp, &tb_idata_def[clamp(v, tb_idata_def)], l, E, E, E); }},
        {KONTEXT, reader(pr_ntext_read, &ST_FIL_NTEXT::ntext, false),
         [](FILE *fp, int v, char *l) { return pr_ntext_write(fp, &tb_ntext_def[clamp(v, tb_ntext_def)], l, E, E, E); }},
        {KONMENU, reader(pr_nmenu_read, &ST_FIL_NMENU::nmenu, false),
         [](FILE *fp, int, char *l) { return pr_nmenu_write(fp, &tb_nmenu_def[0], l, E, E, E, E); }},
        {KOCANV, reader(pr_canv_read, &ST_FIL_CANV::canv, false),
         [](FILE *fp, int, char *l) { return pr_canv_write(fp, &tb_canv_def[0], l); }},
        {28, reader(pr_data2_read, &ST_FIL_DATA2::data2, false),
         [](FILE *fp, int, char *l) { return pr_data2_write(fp, &tb_data2_def[0], l, E, E, E); }},
        {KOLIST, reader(pr_list_read, &ST_FIL_LIST::list, false),
         [](FILE *fp, int, char *l) { return pr_list_write(fp, &tb_list_def[0], l, E, E); }},
        {31, reader(pr_table2_read, &ST_FIL_TABLE2::table2, false),
         [](FILE *fp, int, char *l) { return pr_table2_write(fp, &tb_table2_def, l, E, E, E, NULL, NULL); }},
        {32, reader(pr_data3_read, &ST_FIL_DATA3::data3, false),
         [](FILE *fp, int v, char *l) { return pr_data3_write(fp, &tb_data3_def[clamp(v, tb_data3_def)], l, E, E, E, E); }},
        {KOMPANE, reader(pr_mpane_read, &ST_FIL_MPANE::mpane, false), nullptr},
        {KONRECT, reader(pr_nrect_read, &ST_FIL_NRECT::nrect, true),
         [](FILE *fp, int v, char *l) { return pr_nrect_write(fp, &tb_nrect_def[clamp(v, tb_nrect_def)], l, E); }},
        {KONARC, reader(pr_narc_read, &ST_FIL_NARC::narc, true),
         [](FILE *fp, int v, char *l) { return pr_narc_write(fp, &tb_narc_def[clamp(v, tb_narc_def)], l, E); }},
        {KONPOLY, reader(pr_npoly_read, &ST_FIL_NPOLY::npoly, true),
         [](FILE *fp, int v, char *l) { return pr_npoly_write(fp, &tb_npoly_def[clamp(v, tb_npoly_def)], l, E); }},
    };
    return k;
}

const Kind *kind_of(int type)
{
    for (const Kind &k : kinds())
        if (k.type == type)
            return &k;
    // Also the way out for the -999 of an unreadable file; canvas_load() then skips the record.
    return NULL;
}

/* The first word of a record file (the head's type, or the mode of the
   grid settings and groups), -999 when it cannot be read. */
int record_word(FILE *fp)
{
    unsigned char b[4];
    if (fread(b, 1, 4, fp) != 4)
        return -999;
    // The kind's reader takes the record from its first byte, so the four bytes looked at here
    // must be given back.
    rewind(fp);
    // Least significant byte first: 1c 00 00 00 gives 28. The casts keep a top byte of 0x80 or
    // more from being shifted into the sign of an int.
    return (int)((unsigned)b[0] | (unsigned)b[1] << 8 | (unsigned)b[2] << 16 | (unsigned)b[3] << 24);
}

std::string obj_path(const std::string &label)
{
    // Starts empty so that a lookup which fills in nothing yields "", which taken() tests for.
    char path[BRVX_PATH_MAX] = "";
    pr_file_name_get(path, (char *)label.c_str(), dm_window);
    return path;
}

bool taken(const std::string &label)
{
    for (auto &l : labels)
        if (l == label)
            return true;
    struct stat st;
    std::string p = obj_path(label);
    // A label without a path counts as taken, so it is never handed out. With lstat a symbolic
    // link occupies its name even if its target is gone.
    return p.empty() || lstat(p.c_str(), &st) == 0;
}

void show_all()
{
    // Records can still be read and listed without a panel; only the drawing is left out.
    if (!panel)
        return;
    for (Held &h : held)
        if (h.obj)
            TKentry(panel, 0, h.obj);
}

/* Write a whole file at path through the library's whole-file step. */
bool write_record(const std::string &path, const std::function<int(FILE *)> &body)
{
    char tmp[BRVX_PATH_MAX];
    FILE *fp = NULL;
    if (pr_obj_file_open((char *)path.c_str(), &fp, tmp) != 0 || !fp)
        return false;
    // The result goes into the close as well as into the answer, so the close must be reached
    // after a failed body too; do not return early here.
    int r = body(fp);
    return pr_obj_file_close(fp, tmp, (char *)path.c_str(), r) == 0 && r == 0;
}

}  // namespace

void canvas_reset()
{
    // Must come before held.clear(): the objects lie in the storage that clear() releases, and
    // TKdelete still needs them.
    for (Held &h : held)
        if (h.obj && panel && h.obj->id)
            TKdelete(panel, 0, h.obj);
    held.clear();
    labels.clear();
    window_label.clear();
    // The grid settings are not part of the reset: config and have_config keep their values, so
    // settings that came earlier still reach the next save list.
    window_path.clear();
}

void canvas_config(const ST_CONFIG &c)
{
    config = c;
    // The struct copy brings along the source's c, which may point into a caller's local variable;
    // it has to point at this copy's own color text instead.
    config.c = config.color;
    have_config = true;
}

void canvas_window(const char *path)
{
    FILE *fp = NULL;
    if (pr_fopen(&fp, (char *)path, (char *)"r") != 0 || !fp)
        return;
    auto w = std::shared_ptr<ST_FIL_WINDOW>((ST_FIL_WINDOW *)calloc(1, sizeof(ST_FIL_WINDOW)), free);
    // A failed allocation is turned into a nonzero result, so one fclose and one test below serve
    // both failures.
    int r = w ? pr_window_read(fp, w.get()) : 999;
    fclose(fp);
    if (r != 0)
        return;
    window_label = w->hed.label;
    // Set only after a good read; a failed one leaves the former window record in place for the
    // save list.
    window_path = path;
    // A record without a positive width and height leaves the panel as it is, though its path is
    // still saved.
    if (panel && w->win.ww > 0 && w->win.wh > 0) {
        Ktpanel p;
        memset(&p, 0, sizeof p);
        p.type = KPROC;
        // The position is copied from the open panel because only the size is to follow the
        // record.
        p.wx = panel->wx;
        p.wy = panel->wy;
        p.ww = w->win.ww;
        p.wh = w->win.wh;
        p.bg = (char *)"#255255255";
        p.bd = (char *)"#000000000";
        p.tl = (char *)"#192192192";
        TKchgpanel(panel, &p);
    }
}

int canvas_load(const char *list)
{
    FILE *lf = NULL;
    if (pr_fopen(&lf, (char *)list, (char *)"r") != 0 || !lf)
        return 0;
    // Room for a path, its newline and the NUL.
    char line[BRVX_PATH_MAX + 2];
    int n = 0;
    while (fgets(line, sizeof line, lf)) {
        // strcspn stops at the NUL when there is no newline, so a last line without one is handled
        // as well.
        line[strcspn(line, "\n")] = '\0';
        if (!line[0] || pr_work_path_chk(line) != 0)
            continue;
        FILE *fp = NULL;
        if (pr_fopen(&fp, line, (char *)"r") != 0 || !fp)
            continue;
        int word = record_word(fp);
        Held h{"", line, word, nullptr, NULL};
        bool ok = false;
        // The window record is neither held nor counted; canvas_window() opens the path afresh,
        // hence the close before the call.
        if (word == 0) {
            /* the window record, as 10 brought it */
            fclose(fp);
            canvas_window(line);
            continue;
        }
        // CONFIG is held so that it counts, but canvas_save_list() passes over this entry and
        // writes the settings anew from config.
        if (word == BRVX_CONFIG) {
            ST_CONFIG c;
            memset(&c, 0, sizeof c);
            ok = pr_config_read(fp, &c) == 0;
            if (ok) {
                canvas_config(c);
                h.label = tb_config_fname;
            }
        } else if (word == BRVX_GROUP) {
            ST_FIL_GROUP g;
            memset(&g, 0, sizeof g);
            ok = pr_group_read(fp, &g) == 0;
            if (ok)
                h.label = g.name;
        } else if (const Kind *k = kind_of(word)) {
            ok = k->read(fp, &h.storage, &h.obj);
            // Reads the label through the common head, which works only while every record type in
            // the table begins with an ST_FIL.
            if (ok)
                h.label = ((ST_FIL *)h.storage.get())->label;
        }
        fclose(fp);
        if (!ok)
            continue;
        // Counts CONFIG, which gets no entry in labels: a list of CONFIG, one group and two
        // objects gives 4 but adds three labels.
        n++;
        if (word != BRVX_CONFIG)
            labels.push_back(h.label);
        // The copy shares storage with h, so the record does not move and obj remains right when
        // the vector grows.
        held.push_back(h);
    }
    fclose(lf);
    // The list is used up by one reading; one that could not be opened returned above and is not
    // deleted.
    unlink(list);
    show_all();
    return n;
}

std::string canvas_fresh_label(int type)
{
    // Valid types are 0 to 53, and a type without a name gets no label, since the name is the
    // label's stem.
    if (type < 0 || type >= 54 || !tb_object_name[type].name[0])
        return "";
    for (int i = 0; i < 100000; i++) {
        char label[160];
        // The counter goes up on each try and never back: with no at 4 the first try ends in 5,
        // and if that is taken the next ends in 6. A label given out but not yet used is thus not
        // offered again.
        snprintf(label, sizeof label, "%s%d", tb_object_name[type].name, ++tb_object_name[type].no);
        if (!taken(label))
            return label;
    }
    return "";
}

std::string canvas_new_object(int type, int variant)
{
    const Kind *k = kind_of(type);
    if (!k)
        return "";
    std::string label = canvas_fresh_label(type);
    if (label.empty())
        return "";
    std::string path = obj_path(label);
    char def[BRVX_PATH_MAX] = "";
    // The default file is chosen by type and variant; def stays empty if no name is filled in, and
    // the library's default is used then.
    pr_def_filename_get(def, type, variant, dm_window);
    FILE *df = NULL;
    bool ok = false;
    if (def[0] && pr_fopen(&df, def, (char *)"r") == 0 && df) {
        /* the default file's record under the new label */
        std::string bytes;
        char buf[4096];
        size_t got;
        while ((got = fread(buf, 1, sizeof buf, df)) > 0)
            bytes.append(buf, got);
        fclose(df);
        // The label field covers bytes 8 to 127, so a shorter file cannot hold it. Such a file
        // makes the call fail; the library's default is not tried in its place.
        if (bytes.size() >= 128) {
            // Clearing all 120 bytes removes the rest of a longer old label, and copying at most
            // 119 leaves byte 127 as the NUL.
            memset(&bytes[8], 0, 120);
            memcpy(&bytes[8], label.c_str(), label.size() < 119 ? label.size() : 119);
            ok = write_record(path, [&](FILE *fp) {
                return fwrite(bytes.data(), 1, bytes.size(), fp) == bytes.size() ? 0 : 999;
            });
        }
    } else if (k->write_default) {
        // Reached only when no default file could be opened; kinds whose write_default is null can
        // be made from a default file alone.
        ok = write_record(path, [&](FILE *fp) {
            return k->write_default(fp, variant, (char *)label.c_str());
        });
    }
    if (!ok)
        return "";
    labels.push_back(label);
    // Held without storage or object: it is not drawn, but its path goes into the next save list.
    held.push_back({label, path, type, nullptr, NULL});
    return label;
}

std::string canvas_save_list()
{
    char list[BRVX_PATH_MAX] = "";
    pr_save_filename_get(list, dm_window);
    if (!list[0])
        return "";
    std::string text;
    if (!window_path.empty())
        text += window_path + "\n";
    if (have_config) {
        std::string cp = obj_path(tb_config_fname);
        // If CONFIG cannot be written its line is left out, and the rest of the list is still
        // made.
        if (write_record(cp, [](FILE *fp) { return pr_config_write(fp, &config); }))
            text += cp + "\n";
    }
    // Two passes put the groups ahead of the objects: held as A, group G, B, the list reads G, A,
    // B.
    for (Held &h : held)
        if (h.type == BRVX_GROUP)
            text += h.path + "\n";
    for (Held &h : held)
        if (h.type != BRVX_GROUP && h.type != BRVX_CONFIG)
            text += h.path + "\n";
    // O_EXCL refuses an existing file, so a list left from an earlier save has to go first.
    unlink(list);
    int fd = pr_work_open(list, O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0)
        return "";
    // A short write counts as failure, and fsync comes before the path is returned, because the
    // caller then tells designfile to read the list.
    bool ok = write(fd, text.data(), text.size()) == (ssize_t)text.size() && fsync(fd) == 0;
    // close() stands first so that && cannot skip it after a failed write, which would leak the
    // descriptor.
    ok = close(fd) == 0 && ok;
    if (!ok) {
        unlink(list);
        return "";
    }
    return list;
}

const std::vector<std::string> &canvas_labels()
{
    // A reference to the live vector: later loads, new objects and resets change what the caller
    // sees.
    return labels;
}

}  // namespace peer
