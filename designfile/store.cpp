/*
 * store.cpp - the record of each block, and the loading of a whole design
 * into a work directory.
 *
 * pr_file_tmp_write writes the work record of the block just read through
 * the record writer of its kind (one store per kind, the table below) into
 * a new file that replaces the record path only when it is complete.
 */
#include "designfile.h"

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>


namespace {

DF_WORK &w = df_work;

template <typename F> char *name_of(F &slot)
{
    char *t;
    static_assert(sizeof(F) == sizeof(char *), "member is not a word");
    memcpy(&t, &slot, sizeof t);
    return t;
}

/* Undo the text escapes of a text the reader made. */
void unescape(char *t)
{
    if (t && pr_inf_owns(t))
        pr_text_str_read(t);
}

bool text_type(int type) { return type >= 6 && type <= 8; }

}  // namespace

/* The stores, one per kind: each writes the work record of its kind
   through the record writer of the builder library. */

int pr_store_window(FILE *fp, char *l) { return pr_window_store(fp, l); }
int pr_store_text(FILE *fp, char *l)
{
    unescape(w.text.text);
    return pr_text_write(fp, &w.text, l);
}
int pr_store_line(FILE *fp, char *l) { return pr_line_write(fp, &w.line, l); }
int pr_store_kei(FILE *fp, char *l) { return pr_kei_write(fp, &w.kei, l); }
int pr_store_rect(FILE *fp, char *l) { return pr_rect_write(fp, &w.rect, l); }
int pr_store_arc(FILE *fp, char *l) { return pr_arc_write(fp, &w.arc, l); }
int pr_store_poly(FILE *fp, char *l) { return pr_poly_write(fp, &w.poly, l); }
int pr_store_imag(FILE *fp, char *l) { return pr_imag_write(fp, &w.imag, l, w.imag.name); }
int pr_store_boxc(FILE *fp, char *l) { return pr_boxc_write(fp, &w.boxc, l); }
int pr_store_button(FILE *fp, char *l)
{
    unescape(w.button.sym);
    return pr_button_write(fp, &w.button, l, w.button.sym, name_of(w.button.subon),
                           name_of(w.button.suboff), w.butn_id);
}
int pr_store_input(FILE *fp, char *l)
{
    return pr_input_write(fp, &w.input, l, name_of(w.input.id), name_of(w.input.subb),
                          name_of(w.input.sube));
}
int pr_store_sbar(FILE *fp, char *l)
{
    return pr_sbar_write(fp, &w.sbar, l, name_of(w.sbar.sub));
}
int pr_store_poit(FILE *fp, char *l)
{
    return pr_poit_write(fp, &w.poit, l, name_of(w.poit.pid), name_of(w.poit.sub));
}
int pr_store_move(FILE *fp, char *l)
{
    return pr_move_write(fp, &w.move, l, name_of(w.move.sub));
}
int pr_store_menu(FILE *fp, char *l)
{
    return pr_menu_write(fp, &w.menu, l, name_of(w.menu.sub));
}
int pr_store_itext(FILE *fp, char *l)
{
    unescape(w.itext.text);
    return pr_itext_write(fp, &w.itext, l, name_of(w.itext.id), name_of(w.itext.subb),
                          name_of(w.itext.sube));
}
int pr_store_rast(FILE *fp, char *l) { return pr_rast_write(fp, &w.rast, l); }
int pr_store_table(FILE *fp, char *l)
{
    return pr_table_write(fp, &w.table, l, name_of(w.table.subb), name_of(w.table.sube));
}
int pr_store_idata(FILE *fp, char *l)
{
    if (text_type(w.idata.type))
        unescape((char *)w.idata.data);
    return pr_idata_write(fp, &w.idata, l, name_of(w.idata.id), name_of(w.idata.subb),
                          name_of(w.idata.sube));
}
int pr_store_ntext(FILE *fp, char *l)
{
    unescape(w.ntext.text);
    const char *t = w.ntext.text ? w.ntext.text : "";
    size_t n = strlen(t) + 1;
    size_t size = w.ntext.size > 0 && (size_t)w.ntext.size > n ? (size_t)w.ntext.size : n;
    char *area = NULL;
    if (size > (size_t)BRVX_AREA_MAX || pr_malloc(&area, (int)size, (char *)"NText Data") != 0)
        return 999;
    memcpy(area, t, n);
    char *old = w.ntext.text;
    w.ntext.text = area;
    int r = pr_ntext_write(fp, &w.ntext, l, name_of(w.ntext.id), name_of(w.ntext.subb),
                           name_of(w.ntext.sube));
    w.ntext.text = old;
    pr_free(area, (char *)"NText Data");
    return r;
}
int pr_store_nmenu(FILE *fp, char *l)
{
    /* a menu that names a pane has its pane member set in the record, as
       every other writer leaves it: a reader aims the member at the name
       only then */
    Ktnmenu n = w.nmenu;
    n.pane = (Ktmpane *)w.nmenu_pane;
    return pr_nmenu_write(fp, &n, l, name_of(w.nmenu.subb), name_of(w.nmenu.sube),
                          name_of(w.nmenu.id), w.nmenu_pane);
}
int pr_store_canv(FILE *fp, char *l) { return pr_canv_write(fp, &w.canv, l); }
int pr_store_data2(FILE *fp, char *l)
{
    if (((unsigned)w.data2.type & 0xF0000000u) || text_type(w.data2.type & 0xF))
        unescape((char *)w.data2.data);
    return pr_data2_write(fp, &w.data2, l, name_of(w.data2.id), name_of(w.data2.subb),
                          name_of(w.data2.sube));
}
int pr_store_list(FILE *fp, char *l)
{
    return pr_list_write(fp, &w.list, l, name_of(w.list.id), name_of(w.list.sub));
}
int pr_store_table2(FILE *fp, char *l)
{
    /* a cell without a value of its own shares the area of the cell
       before: undo its escapes once */
    std::set<int *> done;
    for (Ktdtset *c = w.table2.dtset; c && c->dmode >= 0; c++)
        if (text_type(c->type) && done.insert(c->data).second)
            unescape((char *)c->data);
    return pr_table2_write(fp, &w.table2, l, name_of(w.table2.subb), name_of(w.table2.sube),
                           name_of(w.table2.subs), w.clum_symbol, w.line_symbol);
}
int pr_store_data3(FILE *fp, char *l)
{
    if (text_type(w.data3.type))
        unescape((char *)w.data3.data);
    return pr_data3_write(fp, &w.data3, l, name_of(w.data3.id), name_of(w.data3.subb),
                          name_of(w.data3.sube), w.data3.chk);
}
int pr_store_mpane(FILE *fp, char *l) { return pr_mpane_write(fp, &w.mpane, l); }
int pr_store_nrect(FILE *fp, char *l) { return pr_nrect_write(fp, &w.nrect, l, w.nrect.bit); }
int pr_store_narc(FILE *fp, char *l) { return pr_narc_write(fp, &w.narc, l, w.narc.bit); }
int pr_store_npoly(FILE *fp, char *l)
{
    return pr_npoly_write(fp, &w.npoly, l, w.npoly.bit);
}
int pr_store_group(FILE *fp) { return pr_group_write(fp, &w.group); }
int pr_store_config(FILE *fp)
{
    if (w.conf_color)
        snprintf(w.conf.color, sizeof w.conf.color, "%s", w.conf_color);
    w.conf.c = w.conf.color;
    return pr_config_write(fp, &w.conf);
}

namespace {

int st_group(FILE *fp, char *) { return pr_store_group(fp); }
int st_config(FILE *fp, char *) { return pr_store_config(fp); }

struct Store {
    int code;
    int (*store)(FILE *fp, char *label);
};

const Store stores[] = {
    {0, pr_store_window}, {KOTEXT, pr_store_text}, {KOLINE, pr_store_line},
    {KOKEI, pr_store_kei}, {KORECT, pr_store_rect}, {KOARC, pr_store_arc},
    {KOPOLY, pr_store_poly}, {KOIMAG, pr_store_imag}, {KOBOXC, pr_store_boxc},
    {KOBUTN, pr_store_button}, {KOINPUT, pr_store_input}, {KOSBAR, pr_store_sbar},
    {KOPOIT, pr_store_poit}, {KOMOVE, pr_store_move}, {KOMENU, pr_store_menu},
    {KOITEXT, pr_store_itext}, {KORAST, pr_store_rast}, {KOTABLE, pr_store_table},
    {KOIDATA, pr_store_idata}, {KONTEXT, pr_store_ntext}, {KONMENU, pr_store_nmenu},
    {KOCANV, pr_store_canv}, {KODATA2, pr_store_data2}, {KOLIST, pr_store_list},
    {KOTABLE2, pr_store_table2}, {KODATA3, pr_store_data3}, {KOMPANE, pr_store_mpane},
    {KONRECT, pr_store_nrect}, {KONARC, pr_store_narc}, {KONPOLY, pr_store_npoly},
    {BRVX_GROUP, st_group}, {BRVX_CONFIG, st_config},
};

}  // namespace

/*
 * pr_window_store --
 *      Write the window record from the work area's panel, its window type
 *      and its six callback names.
 */
int pr_window_store(FILE *fp, char *label)
{
    return pr_window_write(fp, &w.window, label, w.window.type, w.window_kvabl, w.window_kmesg,
                           w.window_kkey, w.window_kevnt, w.window_kxev, w.window_kexit);
}

/*
 * pr_file_tmp_write --
 *      Write the work record of kind type to the record file path under
 *      label: a new file beside path, put in its place once complete.
 *      The label is released (pr_free), and so is everything the reader
 *      made for the block.  0, or 999 (after "%s OPEN ERROR." when the
 *      file cannot be made).
 */
int pr_file_tmp_write(int type, char *label, char *path)
{
    const Store *s = NULL;
    for (const Store &st : stores)
        if (st.code == type)
            s = &st;
    int r = 999;
    if (s && path && *path) {
        FILE *fp;
        char tmp[BRVX_PATH_MAX];
        if (pr_obj_file_open(path, &fp, tmp) != 0) {
            printf("%s OPEN ERROR.\n", path);
            fflush(stdout);
        } else {
            r = s->store(fp, label);
            if (pr_obj_file_close(fp, tmp, path, r) != 0)
                r = 999;
        }
    }
    if (label)
        pr_free(label, (char *)"Label");
    pr_inf_release();
    return r;
}

/*
 * pr_label_check --
 *      0 when label can name a record file of its own: not empty, not "."
 *      or "..", no "/" or control byte, no piece of its path beginning
 *      with the split prefixes "FL." or "FT.", and a path that fits.
 *      Else -1 and a reason.
 */
int pr_label_check(const char *label, const char **reason)
{
    const char *why = NULL;
    if (!label || !*label)
        why = "no label";
    else if (!strcmp(label, ".") || !strcmp(label, ".."))
        why = "the label is \".\" or \"..\"";
    else
        for (const unsigned char *p = (const unsigned char *)label; *p && !why; p++)
            if (*p == '/')
                why = "a \"/\" in the label";
            else if (*p < 0x20 || *p == 0x7f)
                why = "a control character in the label";
    if (!why) {
        size_t limit = (size_t)pr_fname_max();
        size_t step = limit > 3 ? limit - 3 : 1;
        size_t at = 0, len = strlen(label);
        for (;;) {
            if (!strncmp(label + at, "FL.", 3) || !strncmp(label + at, "FT.", 3)) {
                why = "a piece of the label begins with \"FL.\" or \"FT.\"";
                break;
            }
            if (len - at <= limit)
                break;
            at += step;
        }
    }
    char buf[BRVX_PATH_MAX];
    if (!why && pr_path_change((char *)label, buf, sizeof buf, (char *)"FL.") < 0)
        why = "the label is too long for a record path";
    if (reason)
        *reason = why;
    return why ? -1 : 0;
}

/* ------------------------------------------------------------------ */
/* Loading a design into a work directory                              */
/* ------------------------------------------------------------------ */

namespace {

std::string err;

void set_err(const char *file, int line, const char *fmt, ...)
{
    char buf[600];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    char head[300];
    if (line > 0)
        snprintf(head, sizeof head, "%s:%d: ", file, line);
    else
        snprintf(head, sizeof head, "%s: ", file);
    err = std::string(head) + buf;
}

/* Remove a directory tree made by the load, without following links. */
void remove_tree(const std::string &path)
{
    struct stat st;
    if (lstat(path.c_str(), &st) != 0)
        return;
    if (S_ISDIR(st.st_mode)) {
        if (DIR *d = opendir(path.c_str())) {
            while (struct dirent *e = readdir(d)) {
                if (!strcmp(e->d_name, ".") || !strcmp(e->d_name, ".."))
                    continue;
                remove_tree(path + "/" + e->d_name);
            }
            closedir(d);
        }
        rmdir(path.c_str());
    } else {
        unlink(path.c_str());
    }
}

bool record_path(const std::string &dir, const char *label, std::string *out)
{
    char part[BRVX_PATH_MAX];
    if (pr_path_change((char *)label, part, sizeof part, (char *)"FL.") < 0)
        return false;
    *out = dir + "/OBJ/" + part;
    return out->size() < BRVX_PATH_MAX;
}

/* The design's first block is its window when its type word is one of
   the window words ("KONOP" is not). */
bool is_window_word(const std::string &wd)
{
    static const char *words[] = {"WINDOW", "KPROC", "KWORK", "KSDLG", "KADLG", "KDIAG"};
    for (const char *x : words)
        if (wd == x)
            return true;
    return false;
}

/* The type word of the file's first block, "" when it has none. */
std::string first_type(FILE *fp, const char *path)
{
    char word[64];
    pr_inf_begin(fp, path);
    if (pr_inf_type_word(fp, word, sizeof word) != 0)
        word[0] = '\0';
    rewind(fp);
    pr_inf_begin(fp, path);
    return word;
}

/* Write the record of the block just read at dir/OBJ/<label> (CONFIG at
   dir/OBJ/CONFIG), refusing labels that cannot be record names or that
   were used before.  The label is released.  0 or -1. */
int write_block(const char *path, int line, const std::string &dir, int type, char *label,
                std::set<std::string> &labels, std::string *rec)
{
    const char *reason = NULL;
    if (type == BRVX_CONFIG) {
        if (labels.count(tb_config_fname + std::string("\n"))) {
            set_err(path, line, "a second CONFIG block");
            pr_free(label, (char *)"Label");
            pr_inf_release();
            return -1;
        }
        labels.insert(tb_config_fname + std::string("\n"));
    } else if (pr_label_check(label, &reason) != 0) {
        set_err(path, line, "label \"%s\" refused: %s", label ? label : "", reason);
    } else if (!strcmp(label, tb_config_fname)) {
        set_err(path, line, "label \"%s\" refused: it names the grid settings' record", label);
        reason = "";
    } else if (labels.count(label)) {
        set_err(path, line, "label \"%s\" used twice", label);
        reason = "";
    } else {
        labels.insert(label);
    }
    if (reason) {
        if (label)
            pr_free(label, (char *)"Label");
        pr_inf_release();
        return -1;
    }
    if (!record_path(dir, type == BRVX_CONFIG ? tb_config_fname : label, rec)) {
        set_err(path, line, "the record path of \"%s\" is too long", label);
        pr_free(label, (char *)"Label");
        pr_inf_release();
        return -1;
    }
    std::string name = label ? label : "";
    if (pr_file_tmp_write(type, label, (char *)rec->c_str()) != 0) {
        set_err(path, line, "cannot write the record of \"%s\" at %s", name.c_str(),
                rec->c_str());
        return -1;
    }
    return 0;
}

int load(const char *path, const std::string &dir)
{
    pr_user_color_load();
    int other = 0;
    FILE *fp = pr_fopen_regular(path, &other);
    if (!fp) {
        set_err(path, 0, "cannot open the design: %s",
                other ? "not a regular file" : strerror(errno));
        return -1;
    }
    std::set<std::string> labels;
    std::string rec;
    const char *reason;
    int type, mode;
    char *label = NULL;

    /* the window: the file's first block, or the default labelled "9999" */
    bool window_block = is_window_word(first_type(fp, path));
    int r = 0;
    if (window_block) {
        r = pr_inf_read(fp, &type, &mode, &label);
        if (r == 0)
            w_type = (signed char)df_work.window.type;
    } else {
        pr_window_default();
        w_type = 0;
        r = pr_strcpy_malloc(&label, (char *)"9999") == 0 ? 0 : DF_FAILED;
    }
    if (r != 0 || write_block(path, pr_inf_line(), dir, 0, label, labels, &rec) != 0) {
        if (r != 0) {
            int line = pr_inf_error(&reason);
            set_err(path, line, "%s", r == DF_END ? "no block" : reason);
            if (label)
                pr_free(label, (char *)"Label");
        }
        pr_inf_release();
        fclose(fp);
        return -1;
    }

    std::string lpath = dir + "/LOAD2";
    FILE *list = fopen(lpath.c_str(), "wx");
    if (!list) {
        set_err(path, 0, "cannot create %s: %s", lpath.c_str(), strerror(errno));
        fclose(fp);
        return -1;
    }
    int result = 0;
    for (;;) {
        label = NULL;
        r = pr_inf_read(fp, &type, &mode, &label);
        if (r == DF_END)
            break;
        int line = pr_inf_line();
        if (r != 0) {
            line = pr_inf_error(&reason);
            set_err(path, line, "%s", reason);
            if (label)
                pr_free(label, (char *)"Label");
            result = -1;
            break;
        }
        if (write_block(path, line, dir, type, label, labels, &rec) != 0) {
            result = -1;
            break;
        }
        fprintf(list, "%s\n", rec.c_str());
    }
    pr_inf_release();
    if (fclose(list) != 0 && result == 0) {
        set_err(path, 0, "cannot write %s", lpath.c_str());
        result = -1;
    }
    fclose(fp);
    return result;
}

}  // namespace

/*
 * pr_design_load_dir --
 *      Load the design file path into the new work directory workdir, as
 *      the builder's load does.  0, or -1 with a message naming the file,
 *      the line and the reason in msg, and workdir removed.
 */
int pr_design_load_dir(const char *path, const char *workdir, char *msg, size_t size)
{
    err.clear();
    std::string dir = workdir ? workdir : "";
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    struct stat st;
    int r = -1;
    if (!path || dir.empty()) {
        err = "no design or work directory";
    } else if (lstat(dir.c_str(), &st) == 0 || errno != ENOENT) {
        err = dir + ": the work directory exists already";
    } else if (mkdir(dir.c_str(), 0700) != 0) {
        err = dir + ": " + strerror(errno);
    } else {
        chmod(dir.c_str(), 0700);
        bool ok = true;
        for (const char *sub : {"OBJ", "DEF", "TPL"})
            if (mkdir((dir + "/" + sub).c_str(), 0700) != 0)
                ok = false;
        if (!ok)
            err = dir + ": cannot make OBJ, DEF and TPL";
        else
            r = load(path, dir);
        if (r != 0)
            remove_tree(dir);
    }
    pr_user_color_free();
    if (msg && size)
        snprintf(msg, size, "%s", err.c_str());
    return r;
}
