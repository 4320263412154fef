/*
 * defobj.cpp - the default objects: one queue of default records per
 * type code, built at start-up from the builder library's default
 * objects; default-editing mode (51), taking a default record from a DEF
 * file (52) and writing every default record with the grid settings and
 * their list (56, answered with 57).
 *
 * One table (kinds) holds, per type in queue order, its number of
 * variants, how its record is built from the library's default object,
 * how a stored record is written and how its DEF file is named.  Every
 * default record is made the way a loaded one is: the type's writer puts
 * the library's default object into a memory stream, the type's reader
 * reads it back, so that copy and free treat both alike.
 */
#include "propedit.h"

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <unistd.h>

ST_Q_HEAD tb_def_head[PE_TYPES];
ST_EDIT def;

namespace {

char kEmpty[] = "";

char *nz(char *s) { return s ? s : kEmpty; }

/* How a type's DEF file is numbered. */
enum Naming { BY_MODE, BY_ZERO, BY_POSITION };

struct Kind {
    int type;
    int count;
    Naming naming;
    /* write variant v of the library's default object as a record */
    std::function<int(FILE *fp, int v, char *label)> write;
    /* the object's mode, for BY_MODE */
    std::function<int(ST_FIL *rec)> mode;
};

#define REC(T) ((T *)rec)

const std::vector<Kind> &kinds()
{
    static char *E = kEmpty;
    static const std::vector<Kind> k = {
        {0, 1, BY_ZERO,
         [](FILE *f, int, char *l) { return pr_window_write(f, &tb_window_def, l, 0, E, E, E, E, E, E); },
         nullptr},
        {KOTEXT, 1, BY_MODE, [](FILE *f, int v, char *l) { return pr_text_write(f, &tb_text_def[v], l); },
         [](ST_FIL *rec) { return REC(ST_FIL_TEXT)->text.mode; }},
        {KOLINE, 3, BY_MODE, [](FILE *f, int v, char *l) { return pr_line_write(f, &tb_line_def[v], l); },
         [](ST_FIL *rec) { return REC(ST_FIL_LINE)->line.mode; }},
        {KOKEI, 2, BY_MODE, [](FILE *f, int v, char *l) { return pr_kei_write(f, &tb_kei_def[v], l); },
         [](ST_FIL *rec) { return REC(ST_FIL_KEI)->kei.mode; }},
        {KORECT, 5, BY_MODE, [](FILE *f, int v, char *l) { return pr_rect_write(f, &tb_rect_def[v], l); },
         [](ST_FIL *rec) { return REC(ST_FIL_RECT)->rect.mode; }},
        {KOARC, 3, BY_MODE, [](FILE *f, int v, char *l) { return pr_arc_write(f, &tb_arc_def[v], l); },
         [](ST_FIL *rec) { return REC(ST_FIL_ARC)->arc.mode; }},
        {KOPOLY, 3, BY_MODE, [](FILE *f, int v, char *l) { return pr_poly_write(f, &tb_poly_def[v], l); },
         [](ST_FIL *rec) { return REC(ST_FIL_POLY)->poly.mode; }},
        {KOIMAG, 1, BY_MODE,
         [](FILE *f, int v, char *l) { return pr_imag_write(f, &tb_imag_def[v], l, tb_imag_def[v].name); },
         [](ST_FIL *rec) { return REC(ST_FIL_IMAG)->imag.mode; }},
        {KOBOXC, 3, BY_MODE, [](FILE *f, int v, char *l) { return pr_boxc_write(f, &tb_boxc_def[v], l); },
         [](ST_FIL *rec) { return REC(ST_FIL_BOXC)->boxc.mode; }},
        {KOBUTN, 1, BY_ZERO,
         [](FILE *f, int v, char *l) {
             return pr_button_write(f, &tb_button_def[v], l, tb_button_def[v].sym, E, E, E);
         },
         nullptr},
        {KOINPUT, 3, BY_MODE,
         [](FILE *f, int v, char *l) { return pr_input_write(f, &tb_input_def[v], l, E, E, E); },
         [](ST_FIL *rec) { return REC(ST_FIL_INPUT)->input.mode; }},
        {KOSBAR, 1, BY_MODE, [](FILE *f, int v, char *l) { return pr_sbar_write(f, &tb_sbar_def[v], l, E); },
         [](ST_FIL *rec) { return REC(ST_FIL_SBAR)->sbar.mode; }},
        {KOPOIT, 1, BY_ZERO,
         [](FILE *f, int v, char *l) { return pr_poit_write(f, &tb_poit_def[v], l, E, E); }, nullptr},
        {KOMOVE, 1, BY_ZERO, [](FILE *f, int v, char *l) { return pr_move_write(f, &tb_move_def[v], l, E); },
         nullptr},
        {KOMENU, 1, BY_ZERO, [](FILE *f, int v, char *l) { return pr_menu_write(f, &tb_menu_def[v], l, E); },
         nullptr},
        {KOITEXT, 3, BY_MODE,
         [](FILE *f, int v, char *l) { return pr_itext_write(f, &tb_itext_def[v], l, E, E, E); },
         [](ST_FIL *rec) { return REC(ST_FIL_ITEXT)->itext.mode; }},
        {KORAST, 1, BY_ZERO, [](FILE *f, int v, char *l) { return pr_rast_write(f, &tb_rast_def[v], l); },
         nullptr},
        {KOTABLE, 1, BY_ZERO, [](FILE *f, int, char *l) { return pr_table_write(f, &tb_table_def, l, E, E); },
         nullptr},
        {KOIDATA, 5, BY_POSITION,
         [](FILE *f, int v, char *l) { return pr_idata_write(f, &tb_idata_def[v], l, E, E, E); }, nullptr},
        {KONTEXT, 4, BY_POSITION,
         [](FILE *f, int v, char *l) { return pr_ntext_write(f, &tb_ntext_def[v], l, E, E, E); }, nullptr},
        {KOCANV, 1, BY_ZERO, [](FILE *f, int v, char *l) { return pr_canv_write(f, &tb_canv_def[v], l); },
         nullptr},
        {KODATA2, 1, BY_POSITION,
         [](FILE *f, int v, char *l) { return pr_data2_write(f, &tb_data2_def[v], l, E, E, E); }, nullptr},
        {KOLIST, 1, BY_POSITION,
         [](FILE *f, int v, char *l) { return pr_list_write(f, &tb_list_def[v], l, E, E); }, nullptr},
        {KOTABLE2, 1, BY_ZERO,
         [](FILE *f, int, char *l) { return pr_table2_write(f, &tb_table2_def, l, E, E, E, NULL, NULL); },
         nullptr},
        {KODATA3, 5, BY_POSITION,
         [](FILE *f, int v, char *l) { return pr_data3_write(f, &tb_data3_def[v], l, E, E, E, E); },
         nullptr},
        {KONRECT, 3, BY_POSITION,
         [](FILE *f, int v, char *l) { return pr_nrect_write(f, &tb_nrect_def[v], l, E); }, nullptr},
        {KONARC, 3, BY_POSITION,
         [](FILE *f, int v, char *l) { return pr_narc_write(f, &tb_narc_def[v], l, E); }, nullptr},
        {KONPOLY, 3, BY_POSITION,
         [](FILE *f, int v, char *l) { return pr_npoly_write(f, &tb_npoly_def[v], l, E); }, nullptr},
        {KONMENU, 1, BY_POSITION,
         [](FILE *f, int v, char *l) { return pr_nmenu_write(f, &tb_nmenu_def[v], l, E, E, E, E); },
         nullptr},
        {KOMPANE, 1, BY_POSITION, [](FILE *f, int, char *l) { return pr_mpane_write(f, &tb_mpane_def, l); },
         nullptr},
    };
    return k;
}

const Kind *kind_of(int type)
{
    for (const Kind &k : kinds())
        if (k.type == type)
            return &k;
    return nullptr;
}

char bf_bitmap_name[BRVX_PATH_MAX], bf_raster_name[BRVX_PATH_MAX];

/* A file's path under BREVIXHOME; the name alone without it. */
void home_path(char *buf, const char *dir, const char *name)
{
    const char *home = getenv("BREVIXHOME");
    int k = home ? snprintf(buf, BRVX_PATH_MAX, "%s/%s/%s", home, dir, name) : -1;
    if (k < 0 || k >= BRVX_PATH_MAX)
        snprintf(buf, BRVX_PATH_MAX, "%s", name);
}

/*
 * make_record --
 *      A default record of kind k, variant v, made as a loaded record is:
 *      the type's writer into a memory stream, then the type's reader.  Results: the record, or NULL.
 */
ST_FIL *make_record(const Kind &k, int v)
{
    const size_t kBuf = 1 << 20;
    char *mem = (char *)calloc(1, kBuf);
    FILE *fp = mem ? fmemopen(mem, kBuf, "w+") : NULL;
    ST_FIL *rec = NULL;
    if (fp && k.write(fp, v, tb_object_name[k.type].name) == 0 && fflush(fp) == 0) {
        if (pr_obj_get(fp, k.type, &rec) != 0)
            rec = NULL;
    }
    if (fp)
        fclose(fp);
    free(mem);
    if (rec)
        rec->flag = 1;
    return rec;
}

/* The DEF path of the default record at position pos of its queue. */
void def_path(char *buf, ST_FIL *rec, int pos)
{
    const Kind *k = kind_of(rec->type);
    int n = !k || k->naming == BY_ZERO ? 0 : k->naming == BY_POSITION ? pos : k->mode(rec);
    buf[0] = '\0';
    pr_def_filename_get(buf, rec->type, n, main_wid);
}

/*
 * write_whole --
 *      Write rec (or the grid settings when rec is NULL) as the whole
 *      file path: a new file beside it, put in place only once complete.
 *      Results: 0 or 999.
 */
int write_whole(char *path, ST_FIL *rec)
{
    if (!path[0] || pe_path_ok(path) != 0)
        return 999;
    FILE *fp = NULL;
    char tmp[BRVX_PATH_MAX] = "";
    if (pr_obj_file_open(path, &fp, tmp) != 0 || !fp)
        return 999;
    int r = 999;
    if (fseek(fp, 0, SEEK_SET) == 0 && ftruncate(fileno(fp), 0) == 0)
        r = rec ? pe_record_write(fp, rec) : pr_config_write(fp, &bf_config);
    return pr_obj_file_close(fp, tmp, path, r) == 0 && r == 0 ? 0 : 999;
}

}  // namespace

/*
 * pe_record_write --
 *      Write a stored record into fp with its type's writer, the record's
 *      own texts as the writer's extra arguments.  Results: 0, or 999
 *      (also for a type without a writer).
 */
int pe_record_write(FILE *fp, ST_FIL *rec)
{
    if (!fp || !rec)
        return 999;
    char *l = rec->label;
    switch (rec->type) {
    case 0: {
        ST_FIL_WINDOW *w = REC(ST_FIL_WINDOW);
        return pr_window_write(fp, &w->win, l, w->mode, nz(w->kvabl), nz(w->kmesg), nz(w->kkey),
                               nz(w->kevnt), nz(w->kxev), nz(w->kexit));
    }
    case KOTEXT: return pr_text_write(fp, &REC(ST_FIL_TEXT)->text, l);
    case KOLINE: return pr_line_write(fp, &REC(ST_FIL_LINE)->line, l);
    case KOKEI: return pr_kei_write(fp, &REC(ST_FIL_KEI)->kei, l);
    case KORECT: return pr_rect_write(fp, &REC(ST_FIL_RECT)->rect, l);
    case KOARC: return pr_arc_write(fp, &REC(ST_FIL_ARC)->arc, l);
    case KOPOLY: return pr_poly_write(fp, &REC(ST_FIL_POLY)->poly, l);
    case KOIMAG: return pr_imag_write(fp, &REC(ST_FIL_IMAG)->imag, l, REC(ST_FIL_IMAG)->str);
    case KOBOXC: return pr_boxc_write(fp, &REC(ST_FIL_BOXC)->boxc, l);
    case KOBUTN: {
        ST_FIL_BUTN *b = REC(ST_FIL_BUTN);
        return pr_button_write(fp, &b->butn, l, b->symbol, b->call1, b->call2, b->bid);
    }
    case KOINPUT: {
        ST_FIL_INPUT *d = REC(ST_FIL_INPUT);
        return pr_input_write(fp, &d->input, l, d->id, d->callb, d->calle);
    }
    case KOSBAR: return pr_sbar_write(fp, &REC(ST_FIL_SBAR)->sbar, l, REC(ST_FIL_SBAR)->call);
    case KOPOIT:
        return pr_poit_write(fp, &REC(ST_FIL_POIT)->poit, l, REC(ST_FIL_POIT)->id,
                             REC(ST_FIL_POIT)->call);
    case KOMOVE: return pr_move_write(fp, &REC(ST_FIL_MOVE)->move, l, REC(ST_FIL_MOVE)->call);
    case KOMENU: return pr_menu_write(fp, &REC(ST_FIL_MENU)->menu, l, REC(ST_FIL_MENU)->call);
    case KOITEXT: {
        ST_FIL_ITEXT *d = REC(ST_FIL_ITEXT);
        return pr_itext_write(fp, &d->itext, l, d->id, d->callb, d->calle);
    }
    case KORAST: return pr_rast_write(fp, &REC(ST_FIL_RAST)->rast, l);
    case KOCANV: return pr_canv_write(fp, &REC(ST_FIL_CANV)->canv, l);
    case KOTABLE: {
        ST_FIL_TABLE *d = REC(ST_FIL_TABLE);
        return pr_table_write(fp, &d->table, l, d->subb, d->sube);
    }
    case KOIDATA: {
        ST_FIL_IDATA *d = REC(ST_FIL_IDATA);
        return pr_idata_write(fp, &d->idata, l, d->id, d->call1, d->call2);
    }
    case KONTEXT: {
        ST_FIL_NTEXT *d = REC(ST_FIL_NTEXT);
        return pr_ntext_write(fp, &d->ntext, l, d->id, d->call1, d->call2);
    }
    case KODATA2: {
        ST_FIL_DATA2 *d = REC(ST_FIL_DATA2);
        return pr_data2_write(fp, &d->data2, l, d->id, d->call1, d->call2);
    }
    case KODATA3: {
        ST_FIL_DATA3 *d = REC(ST_FIL_DATA3);
        return pr_data3_write(fp, &d->data3, l, d->id, d->call1, d->call2, d->chk);
    }
    case KOLIST: {
        ST_FIL_LIST *d = REC(ST_FIL_LIST);
        return pr_list_write(fp, &d->list, l, d->id, d->call);
    }
    case KOTABLE2: {
        ST_FIL_TABLE2 *d = REC(ST_FIL_TABLE2);
        return pr_table2_write(fp, &d->table2, l, d->subb, d->sube, d->subs, d->csym, d->lsym);
    }
    case KONRECT: return pr_nrect_write(fp, &REC(ST_FIL_NRECT)->nrect, l, REC(ST_FIL_NRECT)->bit);
    case KONARC: return pr_narc_write(fp, &REC(ST_FIL_NARC)->narc, l, REC(ST_FIL_NARC)->bit);
    case KONPOLY: return pr_npoly_write(fp, &REC(ST_FIL_NPOLY)->npoly, l, REC(ST_FIL_NPOLY)->bit);
    case KONMENU: {
        ST_FIL_NMENU *d = REC(ST_FIL_NMENU);
        return pr_nmenu_write(fp, &d->nmenu, l, d->subb, d->sube, d->id, d->pane);
    }
    case 49: return pr_mpane_write(fp, &REC(ST_FIL_MPANE)->mpane, l);
    default:
        return 999;
    }
}

int pr_bitmap_init(void)
{
    home_path(bf_bitmap_name, "bitmap", "moheji");
    tb_imag_def[0].name = bf_bitmap_name;
    return 0;
}

int pr_raster_init(void)
{
    home_path(bf_raster_name, "raster", "logo");
    tb_rast_def[0].name = bf_raster_name;
    return 0;
}

/*
 * pr_def_init --
 *      Build the default records of every kind in queue order (the queues
 *      are emptied first).  Results: 0, or 999 when a record could not be
 *      made (that queue is then shorter).
 */
int pr_def_init(void)
{
    for (auto &q : tb_def_head) {
        char *d;
        q.look = q.top;
        while (q.cnt > 0 && pr_deq(&q, &d) == 0)
            pr_fil_free((ST_FIL *)d, 0);
        pr_initq(&q);
    }
    pr_bitmap_init();
    pr_raster_init();
    int r = 0;
    for (const Kind &k : kinds())
        for (int v = 0; v < k.count; v++) {
            ST_FIL *rec = make_record(k, v);
            if (!rec || pr_enq(-1, &tb_def_head[k.type], (char *)rec) != 0) {
                pr_fil_free(rec, 0);
                r = 999;
            }
        }
    return r;
}

ST_FIL *pe_default_record(int type, int variant)
{
    if (type < 0 || type >= PE_TYPES || variant < 0)
        return NULL;
    int n = 0;
    for (ST_Q_RECORD *q = tb_def_head[type].top; q; q = q->next, n++)
        if (n == variant)
            return (ST_FIL *)q->dat;
    return NULL;
}

int pr_default_label_set(int type, int variant)
{
    ST_FIL *src = pe_default_record(type, variant);
    if (!src)
        return 0;
    char label[120];
    memcpy(label, src->label, sizeof label);
    label[sizeof label - 1] = '\0';
    for (ST_Q_RECORD *q = tb_def_head[type].top; q; q = q->next)
        snprintf(((ST_FIL *)q->dat)->label, sizeof label, "%s", label);
    if (type >= 0 && type < 54)
        snprintf(tb_object_name[type].name, sizeof tb_object_name[type].name, "%s", label);
    return 0;
}

/*
 * pr_default_start --
 *      Message 51: show the type's panel on the default record of the
 *      variant in default-editing mode, then show propedit.  A type
 *      without default queue or a negative variant is ignored.
 *      Results: 0, or -1 ignored.
 */
int pr_default_start(Ktcore *c, ST_EDIT *edit)
{
    if (!edit || edit->type < 0 || edit->type >= PE_TYPES || edit->mode < 0 ||
        tb_def_head[edit->type].cnt == 0) {
        printf("Set of Refused Message RECV %d (default type %d variant %d)\n", BM_DEF_EDIT,
               edit ? edit->type : -1, edit ? edit->mode : -1);
        fflush(stdout);
        return -1;
    }
    int variant = edit->mode < tb_def_head[edit->type].cnt ? edit->mode
                                                         : tb_def_head[edit->type].cnt - 1;
    pr_keyin_off();
    fl_default = 1;
    def.type = edit->type;
    def.mode = variant;
    fl_edit_mode = -1;
    int type = def.type;
    pr_base_disp(&fl_edit_mode, &type);
    ST_FIL *rec = pe_default_record(def.type, def.mode);
    if (rec)
        pr_object_disp(def.type, rec->label);
    char show = 1;
    if (c)
        pr_send(c, c->kit, BM_SHOW, &show, 1, NULL);
    return 0;
}

/*
 * pr_default_object --
 *      Message 52: take the record of a DEF file (or the grid settings
 *      of OBJ/CONFIG) as a default.  Only a DEF path inside the work
 *      directory is taken, for a type with a default queue; the variant
 *      is the path's last character as a digit (0 when none), the last
 *      default when the queue is shorter.  Results: 0 or 999.
 */
int pr_default_object(Ktcore *c, char *path)
{
    (void)c;
    char config[BRVX_PATH_MAX] = "";
    pr_file_name_get(config, tb_config_fname, main_wid);
    bool is_config = path && config[0] && strcmp(path, config) == 0;
    if (!path || pe_path_ok(path) != 0 || (!is_config && !strstr(path, "/DEF/"))) {
        printf("Default record refused: not a default file of the work directory\n");
        fflush(stdout);
        return 999;
    }
    FILE *fp = NULL;
    int r = pr_fopen(&fp, path, (char *)"r");
    if (r != 0 || !fp)
        return 999;
    int type = pr_obj_file_check(fp);
    if (is_config != (type == BRVX_CONFIG)) {
        fclose(fp);
        return 999;
    }
    if (type == BRVX_CONFIG) {
        ST_CONFIG conf;
        memset(&conf, 0, sizeof conf);
        r = pr_config_read(fp, &conf) == 0 ? 0 : 999;
        if (r == 0) {
            bf_config = conf;
            bf_config.c = bf_config.color;
        }
        fclose(fp);
        return r;
    }
    if (type < 0 || type >= PE_TYPES || tb_def_head[type].cnt == 0 || !kind_of(type)) {
        fclose(fp);
        return 999;
    }
    ST_FIL *dat = NULL;
    r = pr_obj_get(fp, type, &dat);
    fclose(fp);
    if (r != 0 || !dat)
        return r ? r : 0;
    dat->label[sizeof dat->label - 1] = '\0';
    snprintf(tb_object_name[type].name, sizeof tb_object_name[type].name, "%s", dat->label);
    size_t n = strlen(path);
    int variant = n && path[n - 1] >= '0' && path[n - 1] <= '9' ? path[n - 1] - '0' : 0;
    if (variant >= tb_def_head[type].cnt)
        variant = tb_def_head[type].cnt - 1;
    ST_FIL *old = pe_default_record(type, variant);
    pr_fil_free(old, 1);
    r = pr_fil_copy(dat, old);
    old->flag = 1;
    pr_fil_free(dat, 0);
    if (fl_default && def.type == type && def.mode == variant)
        pr_object_disp(type, old->label);
    return r;
}

/*
 * pr_def_tmpfile_make --
 *      Message 56: write every default record to its DEF file and the
 *      grid settings to OBJ/CONFIG, each file whole, listing every path
 *      in a new list file of the work directory (made exclusively); the
 *      list's name goes to designfile as 57 once it is complete and
 *      closed.  A record that could not be written is still listed and
 *      reported on standard output.  Results: 0, or 999 when the list
 *      could not be made or written (57 is then not sent).
 */
int pr_def_tmpfile_make(void)
{
    FILE *list = NULL;
    char name[BRVX_PATH_MAX] = "";
    if (pr_tmpfile_open(1, &list, name) != 0 || !list) {
        printf("Default list not made\n");
        fflush(stdout);
        return 999;
    }
    int r = 0;
    auto one = [&](char *path, ST_FIL *rec) {
        if (write_whole(path, rec) != 0) {
            printf("Default record not written: %s\n", path);
            fflush(stdout);
        }
        if (fprintf(list, "%s\n", path) < 0)
            r = 999;
    };
    bool config_done = false;
    for (const Kind &k : kinds()) {
        int pos = 0;
        for (ST_Q_RECORD *q = tb_def_head[k.type].top; q; q = q->next, pos++) {
            char path[BRVX_PATH_MAX];
            def_path(path, (ST_FIL *)q->dat, pos);
            one(path, (ST_FIL *)q->dat);
        }
        if (!config_done) {
            char path[BRVX_PATH_MAX] = "";
            pr_file_name_get(path, tb_config_fname, main_wid);
            one(path, NULL);
            config_done = true;
        }
    }
    if (fflush(list) != 0 || fsync(fileno(list)) != 0)
        r = 999;
    if (fclose(list) != 0)
        r = 999;
    if (r != 0) {
        printf("Default list not written: %s\n", name);
        fflush(stdout);
        remove(name);
        return r;
    }
    char buf[256];
    memset(buf, 0, sizeof buf);
    snprintf(buf, sizeof buf, "%s", name);
    return pe_send_slot(BM_SLOT_DF, BM_DEF_LIST, buf, (int)sizeof buf);
}

/* The DEF path a register in default-editing mode writes. */
void pe_default_path(char *buf)
{
    buf[0] = '\0';
    ST_FIL *rec = pe_default_record(def.type, def.mode);
    if (rec)
        def_path(buf, rec, def.mode);
}
