/*
 * store.cpp - propedit's object store and label list: one queue of
 * records per type code, the queue of every known label, loading record
 * files and lists, replace in place, delete, purge and undo, the
 * new-label request, and the 15-row label list of the shown type.
 *
 * Paths that arrive in messages and list lines are used only inside the
 * work directory; a record whose label could not name a file is refused.
 */
#include "propedit.h"
#include "texts.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <unistd.h>

ST_Q_HEAD tb_obj_head[PE_TYPES];
ST_Q_HEAD tb_name_head;
ST_Q_HEAD tb_label_head;
ST_LABEL bf_label;
char bf_label_name[128];
char bf_label_rows[PE_LABEL_ROWS][128];

namespace {

char kGray[] = "#192192192", kWhite[] = "#255255255", kDark[] = "#084084084",
     kBlack[] = "#000000000";
char kTagRec[] = "Set of Object data area";
char kTagName[] = "Set of Label Name";
/* "ラベル一覧" */
char kListTitle[] = "\xa5\xe9\xa5\xd9\xa5\xeb\xb0\xec\xcd\xf7";

Ktrect tb_label_list1 = {{KORECT, 0, 1}, 4, 498, 75, 283, 22, 2, kGray, kWhite, kDark};
Ktrect tb_label_list2 = {{KORECT, 0, 1}, 4, 498, 97, 283, 244, 2, kGray, kWhite, kDark};
Kttext tb_label_title = {{KOTEXT, 0, 1}, 0, 600, 78, 10, 1, kBlack, kWhite, 0, kListTitle};
Kttext tb_label_list_text[PE_LABEL_ROWS];
Ktpoit tb_label_point = {{KOPOIT, 0, 1}, 256 | 512 | 1024, 500, 100, 260, 239, 0,
                         pr_label_point, NULL};
Ktmove tb_label_move = {{KOMOVE, 0, 1}, 256 | 512 | 1024, 500, 100, 260, 239, pr_label_move,
                        NULL};

bool shown_type(int type) { return fl_edit_mode == type && fl_edit_mode >= 0; }

/* Whether a label read from a record could name OBJ/<label>. */
bool label_sound(const char *label)
{
    const void *nul = memchr(label, '\0', 120);
    if (!nul || !*label || !strcmp(label, ".") || !strcmp(label, ".."))
        return false;
    for (const unsigned char *p = (const unsigned char *)label; *p; p++)
        if (*p == '/' || *p < 0x20 || *p == 0x7f)
            return false;
    return true;
}

void release(ST_FIL *dat) { pr_fil_free(dat, 0); }

ST_SET_LABEL *name_of(const char *label, bool live_only)
{
    for (ST_Q_RECORD *q = tb_name_head.top; q; q = q->next) {
        ST_SET_LABEL *s = (ST_SET_LABEL *)q->dat;
        if ((!live_only || s->flag) && s->label && strcmp(s->label, label) == 0)
            return s;
    }
    return NULL;
}

/* A name entry leaves the list: a symbol's entry (type -1, the symbols
   of the second-form tables) takes its own copy of the text along; the
   other entries' labels belong to their records. */
void drop_name(char *d)
{
    ST_SET_LABEL *s = (ST_SET_LABEL *)d;
    if (s && s->type == -1)
        free(s->label);
    pr_free(d, kTagName);
}

/* Element of the type's queue holding the label, or NULL. */
ST_Q_RECORD *record_of(int type, const char *label)
{
    if (type < 0 || type >= PE_TYPES)
        return NULL;
    for (ST_Q_RECORD *q = tb_obj_head[type].top; q; q = q->next)
        if (strcmp(((ST_FIL *)q->dat)->label, label) == 0)
            return q;
    return NULL;
}

/* Nothing may keep pointing at the label of a record about to be
   released: its name entries are marked for removal, its list row goes. */
void forget_label(char *label)
{
    for (ST_Q_RECORD *q = tb_name_head.top; q; q = q->next)
        if (((ST_SET_LABEL *)q->dat)->label == label)
            ((ST_SET_LABEL *)q->dat)->flag = 0;
    for (ST_Q_RECORD *q = tb_label_head.top; q; q = q->next)
        if (q->dat == label) {
            char *d;
            tb_label_head.look = q;
            pr_deq(&tb_label_head, &d);
            break;
        }
}

void draw(Ktobj *obj)
{
    if (core && obj && obj->id)
        TKdisplay(core, 0, obj);
}

}  // namespace

Ktsbar tb_label_sbar = {{KOSBAR, 0, 1}, 0, 760, 99, 19, 240, 100, kGray, kGray, kWhite, kDark,
                        pr_label_sbar, 0, NULL};
Ktboxc tb_label_csr = {{KOBOXC, 0, 1}, 0, 501, -100, 258, 15, kBlack, kGray, 0, 0, 0, 0, 0};
Ktobj *tb_label[PE_LABEL_ROWS + 8];

/*
 * pe_store_init --
 *      Empty queues (name entries still held are released), the
 *      label-list state and its objects.
 */
void pe_store_init(void)
{
    for (auto &q : tb_obj_head)
        pr_initq(&q);
    /* entries an earlier start left (propedit started again in one
       process) are released, not dropped */
    while (tb_name_head.top) {
        char *d = NULL;
        tb_name_head.look = tb_name_head.top;
        if (pr_deq(&tb_name_head, &d) != 0)
            break;
        drop_name(d);
    }
    pr_initq(&tb_name_head);
    pr_initq(&tb_label_head);
    memset(&bf_label, 0, sizeof bf_label);
    bf_label.id = -1;
    bf_label.bp = -1;
    int n = 0;
    tb_label[n++] = &tb_label_list1.hed;
    tb_label[n++] = &tb_label_list2.hed;
    tb_label[n++] = &tb_label_title.hed;
    for (int k = 0; k < PE_LABEL_ROWS; k++) {
        Kttext *t = &tb_label_list_text[k];
        memset(t, 0, sizeof *t);
        t->hed.type = KOTEXT;
        t->hed.flag = 1;
        t->x = 501;
        t->y = 100 + 16 * k;
        t->c = 32;
        t->l = 1;
        t->fc = kBlack;
        t->bc = kGray;
        t->text = bf_label_rows[k];
        bf_label_rows[k][0] = '\0';
        tb_label[n++] = &t->hed;
    }
    tb_label[n] = NULL;  /* the rows; the rest are entered separately */
}

int pe_path_ok(const char *path)
{
    if (path && pr_work_path_chk((char *)path) == 0)
        return 0;
    printf("Path outside the work directory refused: %.200s\n", path ? path : "(null)");
    fflush(stdout);
    return -1;
}

/* ------------------------------------------------------------------ */
/* Loading                                                             */
/* ------------------------------------------------------------------ */

int pr_obj_get(FILE *fp, int type, ST_FIL **dat)
{
    *dat = NULL;
    if (type < 0 || type > PE_LAST_OBJECT)
        return 999;
    const ST_LOAD &l = tb_obj_load[type];
    if (!l.read_sub || l.size <= 0)
        return 0;
    char *p = NULL;
    if (pr_malloc(&p, l.size, kTagRec) != 0 || !p)
        return 999;
    rewind(fp);
    if (l.read_sub(fp, p) != 0) {
        /* what the reader made before it failed is the record's */
        ((ST_FIL *)p)->type = type;
        release((ST_FIL *)p);
        return 999;
    }
    ((ST_FIL *)p)->type = type;
    *dat = (ST_FIL *)p;
    return 0;
}

/*
 * pr_object_recv --
 *      Load the record file at path and add or replace the object.
 *      Results: 0 (also for ignored files), or 999.
 */
int pr_object_recv(char *path)
{
    if (pe_path_ok(path) != 0)
        return 999;
    FILE *fp = NULL;
    int r = pr_fopen(&fp, path, (char *)"r");
    if (r != 0 || !fp)
        return r ? r : 999;
    int type = pr_obj_file_check(fp);
    if (type == BRVX_GROUP || type == BRVX_CONFIG) {
        fclose(fp);
        return 0;
    }
    ST_FIL *dat = NULL;
    r = pr_obj_get(fp, type, &dat);
    fclose(fp);
    if (r != 0 || !dat)
        return r;
    if (!label_sound(dat->label)) {
        printf("Record refused: its label cannot name a file (%s)\n", path);
        fflush(stdout);
        release(dat);
        return 999;
    }
    char *label = dat->label;
    int known_type = 0;
    if (pr_label_search(label, &known_type) != 0) {
        if (type == 0 && strcmp(label, "9999") == 0)
            snprintf(dat->label, sizeof dat->label, "%.119s", tb_object_name[0].name);
        r = pr_object_entry(0, type, dat->label, dat);
        if (r != 0) {
            release(dat);
            return r;
        }
    } else {
        if (type == 49) {
            release(dat);
            return 0;
        }
        ST_FIL *old = NULL;
        ST_Q_RECORD *oq = known_type == type ? record_of(type, label) : NULL;
        if (oq) {
            tb_obj_head[type].look = oq;
            old = (ST_FIL *)oq->dat;
        }
        if (!oq) {
            release(dat);
            return 999;
        }
        r = pr_object_entry(1, type, label, dat);
        if (r != 0)
            return r;
        dat = old;
    }
    if (shown_type(type) && !fl_default && bf_label.id >= 0) {
        if (strcmp(bf_label.str, dat->label) == 0)
            pr_object_disp(type, dat->label);
        else
            pr_label_disp(type);
    }
    return 0;
}

/*
 * pr_obj_init_load --
 *      Purge, then load every record file the list at path names (one a
 *      line); stop at the first failure.  The list file is deleted.
 */
int pr_obj_init_load(Ktcore *c, char *path)
{
    (void)c;
    if (pe_path_ok(path) != 0)
        return 999;
    pr_delobj_delete();
    FILE *fp = NULL;
    int r = pr_fopen(&fp, path, (char *)"r");
    if (r != 0 || !fp)
        return r ? r : 999;
    char line[256];
    while (r == 0 && fgets(line, sizeof line, fp)) {
        size_t n = strlen(line);
        if (n > 0 && line[n - 1] == '\n')
            line[--n] = '\0';
        else if (!feof(fp)) {
            /* a line longer than the buffer: skip its rest */
            int ch;
            while ((ch = fgetc(fp)) != EOF && ch != '\n') {
            }
        }
        if (n == 0)
            continue;
        r = pr_object_recv(line);
    }
    fclose(fp);
    unlink(path);
    return r;
}

/*
 * pr_object_entry --
 *      Mode 0: add dat as a live record of type.  Mode 1: replace the
 *      record at the type queue's cursor with dat (dat is released; the
 *      stored record keeps its place).  Results: 0 or 999.
 */
int pr_object_entry(int mode, int type, char *label, ST_FIL *dat)
{
    if (type < 0 || type >= PE_TYPES || !dat)
        return 999;
    if (mode == 0) {
        dat->flag = 1;
        if (pr_enq(-1, &tb_obj_head[type], (char *)dat) != 0)
            return 999;
        return pr_name_entry(type, label);
    }
    ST_Q_RECORD *q = tb_obj_head[type].look;
    if (!q)
        return 999;
    ST_FIL *old = (ST_FIL *)q->dat;
    pr_fil_free(old, 1);
    int r = pr_fil_copy(dat, old);
    release(dat);
    old->flag = 1;
    ST_SET_LABEL *s = name_of(old->label, false);
    if (s) {
        s->flag = 1;
        s->label = old->label;
    }
    return r;
}

int pr_name_entry(int type, char *label)
{
    char *p = NULL;
    if (pr_malloc(&p, sizeof(ST_SET_LABEL), kTagName) != 0 || !p)
        return 999;
    ST_SET_LABEL *s = (ST_SET_LABEL *)p;
    s->flag = 1;
    s->label = label;
    s->type = type;
    if (pr_enq(-1, &tb_name_head, p) != 0) {
        pr_free(p, kTagName);
        return 999;
    }
    if (type != 49 && type != -1)
        pr_label_table_entry(type, label);
    return 0;
}

int pr_label_search(char *label, int *type)
{
    if (!label)
        return 1;
    ST_SET_LABEL *s = name_of(label, true);
    if (!s)
        return 1;
    if (type)
        *type = s->type;
    return 0;
}

int pr_obj_search(int type, char *label, ST_FIL **dat)
{
    if (dat)
        *dat = NULL;
    if (type < 0 || type >= PE_TYPES || !label)
        return 1;
    if (fl_default && type == def.type) {
        /* default-editing mode: every search finds the edited default */
        ST_FIL *d = pe_default_record(def.type, def.mode);
        if (dat)
            *dat = d;
        return d ? 0 : 1;
    }
    ST_Q_RECORD *q = record_of(type, label);
    if (!q)
        return 1;
    tb_obj_head[type].look = q;
    if (dat)
        *dat = (ST_FIL *)q->dat;
    return 0;
}

/*
 * pr_label_check --
 *      The label rule: 0 accepted, -1 empty, -2 taken, -3 not an
 *      identifier (each refusal shows its message).  Blanks at both ends
 *      are removed from label in place.
 */
int pr_label_check(char *label)
{
    if (bf_label.str[0] && strcmp(label, bf_label.str) == 0)
        return 0;
    int n = pr_in_str_chk(4, label);
    if (n == 0) {
        pr_err_message(core, NULL, kMsgLabel);
        return -1;
    }
    if (n < 0) {
        pr_err_message(core, NULL, kMsgLabel);
        return -3;
    }
    if (bf_label.str[0] && strcmp(label, bf_label.str) == 0)
        return 0;
    if (fl_default)
        return 0;
    ST_SET_LABEL *s = name_of(label, true);
    if (!s)
        return 0;
    if (s->type >= 0) {
        ST_Q_RECORD *q = record_of(s->type, label);
        if (!q || ((ST_FIL *)q->dat)->flag == 0)
            return 0;
    }
    pr_err_message(core, NULL, kMsgTaken);
    return -2;
}

/*
 * pr_label_create --
 *      Ask the canvas editor for a new label of type and wait for the
 *      answer (at most 5 seconds).  Only an answer that arrives during
 *      this wait counts (the buffer is emptied before asking).  Results:
 *      the label, or NULL when no answer came, sending failed, or the
 *      answer is empty or a live label already; the caller then changes
 *      nothing.
 */
char *pr_label_create(int type)
{
    bf_new_label[0] = '\0';
    char b[4];
    pr_msg_int_pack(type, b);
    if (pe_send_slot(BM_SLOT_CE, BM_LABEL_NEW, b, 4) != 0)
        return NULL;
    fl_label_wait = 1;
    struct timespec t0;
    clock_gettime(CLOCK_MONOTONIC, &t0);
    int got = 0;
    while (!got) {
        while (!got && root && XPending(root->dis)) {
            XEvent *e = TKevdata();
            XNextEvent(root->dis, e);
            if (TKevdispatch(root, e) == BM_LABEL_NEW)
                got = 1;
        }
        if (got || !root)
            break;
        struct timespec t;
        clock_gettime(CLOCK_MONOTONIC, &t);
        long ms = (t.tv_sec - t0.tv_sec) * 1000 + (t.tv_nsec - t0.tv_nsec) / 1000000;
        if (ms >= 5000)
            break;
        struct pollfd pfd = {ConnectionNumber(root->dis), POLLIN, 0};
        poll(&pfd, 1, 50);
    }
    fl_label_wait = 0;
    if (!got || !bf_new_label[0] || pr_label_search(bf_new_label, NULL) == 0)
        return NULL;
    return bf_new_label;
}

/* ------------------------------------------------------------------ */
/* Delete, purge, undo                                                 */
/* ------------------------------------------------------------------ */

int pr_label_delete(char *label)
{
    ST_SET_LABEL *s = name_of(label, true);
    if (s)
        s->flag = 0;
    bool removed = false;
    for (ST_Q_RECORD *q = tb_label_head.top; q; q = q->next)
        if (strcmp(q->dat, label) == 0) {
            tb_label_head.look = q;
            char *d;
            pr_deq(&tb_label_head, &d);
            removed = true;
            break;
        }
    pr_label_sbar_size();
    /* the shown type's last label gone: nothing left to show.  A default
       object's panel is not the list's: it keeps its fields */
    if (removed && tb_label_head.cnt == 0 && fl_edit_mode >= 0 && !fl_default)
        pr_object_cls(fl_edit_mode);
    return 0;
}

/*
 * pr_object_delete --
 *      Mark the object deleted, move the selection to a neighbour and
 *      tell the canvas editor the new selection.  Results: 0.
 */
int pr_object_delete(char *label)
{
    char lab[128];
    snprintf(lab, sizeof lab, "%s", label ? label : "");
    int type = -1;
    if (pr_label_search(lab, &type) == 0 && type >= 0) {
        ST_Q_RECORD *q = record_of(type, lab);
        if (q) {
            ST_FIL *dat = (ST_FIL *)q->dat;
            pr_label_delete(lab);
            dat->flag = 0;
            /* a default being edited is not among the listed objects */
            bool listed = shown_type(type) && !fl_default;
            if (listed && strcmp(bf_label.str, lab) == 0) {
                pr_object_cls(type);
                bf_label.str[0] = '\0';
                ST_Q_RECORD *n = q->next;
                while (n && ((ST_FIL *)n->dat)->flag == 0)
                    n = n->next;
                if (!n) {
                    n = q->back;
                    while (n && ((ST_FIL *)n->dat)->flag == 0)
                        n = n->back;
                }
                if (n) {
                    snprintf(bf_label.str, sizeof bf_label.str, "%s", ((ST_FIL *)n->dat)->label);
                    if (bf_label.id == 0)
                        bf_label.list = n->back;
                }
            }
            if (listed) {
                pr_label_disp(type);
                if (bf_label.id >= bf_label.cnt)
                    bf_label.id = bf_label.cnt - 1;
                if (bf_label.cnt == 0) {
                    bf_label.id = -1;
                    bf_label.str[0] = '\0';
                }
                if (bf_label.str[0] && bf_label.id >= 0) {
                    snprintf(bf_label.str, sizeof bf_label.str, "%s", bf_label_rows[bf_label.id]);
                    tb_label_csr.y = 100 + bf_label.id * 16;
                    draw(&tb_label_csr.hed);
                    pr_object_disp(type, bf_label.str);
                    pe_send_slot(BM_SLOT_CE, BM_SELECT, bf_label.str,
                                 (int)strlen(bf_label.str) + 1);
                }
            }
        }
    }
    if (bf_label.cnt == 0 && fl_edit_mode >= 0 && !fl_default) {
        const PE_PANEL *p = pe_panel(fl_edit_mode);
        if (core && p && p->built) {
            TKdelete(core, 1, p->built->tree1);
            TKdelete(core, 1, p->built->tree2);
        }
    }
    return 0;
}

int pr_delete_recv(char *path)
{
    if (pe_path_ok(path) != 0)
        return 999;
    FILE *fp = NULL;
    int r = pr_fopen(&fp, path, (char *)"r");
    if (r != 0 || !fp)
        return r ? r : 999;
    pr_delobj_delete();
    char word[128];
    while (r == 0 && fscanf(fp, "%127s", word) == 1)
        r = pr_object_delete(word);
    fclose(fp);
    unlink(path);
    return r;
}

/*
 * pr_delobj_delete --
 *      Release every record and name entry marked deleted.
 */
int pr_delobj_delete(void)
{
    for (int t = 0; t < PE_TYPES; t++) {
        ST_Q_HEAD *h = &tb_obj_head[t];
        for (ST_Q_RECORD *q = h->top; q;) {
            ST_Q_RECORD *next = q->next;
            if (((ST_FIL *)q->dat)->flag == 0) {
                char *d;
                /* the visible rows may begin after this record (a deleted
                   first row, or a scroll position counting deleted
                   records): they now begin after the one before it */
                if (bf_label.list == q)
                    bf_label.list = q->back;
                h->look = q;
                pr_deq(h, &d);
                forget_label(((ST_FIL *)d)->label);
                release((ST_FIL *)d);
            }
            q = next;
        }
    }
    for (ST_Q_RECORD *q = tb_name_head.top; q;) {
        ST_Q_RECORD *next = q->next;
        if (((ST_SET_LABEL *)q->dat)->flag == 0) {
            char *d;
            tb_name_head.look = q;
            pr_deq(&tb_name_head, &d);
            drop_name(d);
        }
        q = next;
    }
    return 0;
}

int pr_undo(Ktcore *c, int *event)
{
    (void)c;
    if (!event || *event != 2)
        return 0;
    int r = 0;
    for (int t = 0; t < PE_TYPES; t++) {
        bool shown = shown_type(t) && !fl_default;
        if (shown) {
            char *d;
            tb_label_head.look = tb_label_head.top;
            while (tb_label_head.cnt > 0 && pr_deq(&tb_label_head, &d) == 0) {
            }
            bf_label.cnt = 0;
        }
        for (ST_Q_RECORD *q = tb_obj_head[t].top; q; q = q->next) {
            ST_FIL *dat = (ST_FIL *)q->dat;
            dat->flag = 1;
            if (shown)
                r = pr_label_table_entry(t, dat->label);
        }
    }
    for (ST_Q_RECORD *q = tb_name_head.top; q; q = q->next)
        ((ST_SET_LABEL *)q->dat)->flag = 1;
    if (fl_edit_mode >= 0 && !fl_default && bf_label.str[0])
        r = pr_select_label_disp(bf_label.str);
    return r;
}

/* ------------------------------------------------------------------ */
/* Label list                                                          */
/* ------------------------------------------------------------------ */

int pr_label_entry(int type)
{
    tb_label_sbar.bp = 0;
    tb_label_sbar.bl = 100;
    for (ST_Q_RECORD *q = tb_name_head.top; q; q = q->next) {
        ST_SET_LABEL *s = (ST_SET_LABEL *)q->dat;
        if (s->flag && s->type == type)
            pr_label_table_entry(type, s->label);
    }
    return 0;
}

int pr_label_table_entry(int type, char *label)
{
    if (!shown_type(type))
        return 0;
    pr_enq(-1, &tb_label_head, label);
    if (bf_label.cnt < PE_LABEL_ROWS) {
        snprintf(bf_label_rows[bf_label.cnt], 128, "%s", label);
        bf_label.cnt++;
        pr_label_disp(type);
    }
    return pr_label_sbar_size();
}

int pr_label_sbar_size(void)
{
    if (tb_label_head.cnt > 14)
        tb_label_sbar.bl = (tb_label_head.cnt << 16) + PE_LABEL_ROWS;
    else
        tb_label_sbar.bl = 100;
    draw(&tb_label_sbar.hed);
    return 0;
}

/*
 * pr_label_disp --
 *      Rebuild the visible rows from bf_label.list: up to 15 labels of
 *      live records; the selected label's row becomes bf_label.id.
 */
int pr_label_disp(int type)
{
    if (fl_default || type < 0 || type >= PE_TYPES)
        return 0;
    ST_Q_HEAD *h = &tb_obj_head[type];
    if (h->cnt <= PE_LABEL_ROWS)
        bf_label.list = NULL;
    ST_Q_RECORD *q = bf_label.list ? bf_label.list->next : h->top;
    int n = 0;
    for (; q && n < PE_LABEL_ROWS; q = q->next) {
        ST_FIL *dat = (ST_FIL *)q->dat;
        if (dat->flag)
            snprintf(bf_label_rows[n++], 128, "%s", dat->label);
    }
    bf_label.cnt = n;
    for (int k = n; k < PE_LABEL_ROWS; k++)
        bf_label_rows[k][0] = '\0';
    bf_label.id = -1;
    for (int k = 0; k < n; k++)
        if (bf_label.str[0] && strcmp(bf_label_rows[k], bf_label.str) == 0)
            bf_label.id = k;
    tb_label_csr.y = bf_label.id >= 0 ? 100 + 16 * bf_label.id : -100;
    if (core && tb_label_list_text[0].hed.id) {
        TKdisplay(core, 1, tb_label);
        draw(&tb_label_csr.hed);
    }
    return 0;
}

int pr_label_sbar(Ktcore *c, int bp, Ktsbar *sbar)
{
    (void)c;
    (void)sbar;
    if (bp == bf_label.bp || fl_edit_mode < 0)
        return 0;
    bf_label.bp = bp;
    ST_Q_RECORD *q = NULL;
    ST_Q_RECORD *r = tb_obj_head[fl_edit_mode].top;
    for (int k = 0; k < bp && r; k++) {
        q = r;
        r = r->next;
    }
    bf_label.list = q;
    return pr_label_disp(fl_edit_mode);
}

int pr_label_point(Ktcore *c, int x, int y, int event, Ktpoit *poit)
{
    (void)poit;
    if (event == 4)
        pr_label_select(c, x, y, 14, 0);
    return 0;
}

int pr_label_move(Ktcore *c, int x, int y, Ktmove *move)
{
    (void)move;
    pr_label_select(c, x, y, 15, 0);
    return 0;
}

/*
 * pr_label_select --
 *      Select the row under y: show its object and, with flag 0, tell
 *      the canvas editor.
 */
int pr_label_select(Ktcore *c, int x, int y, int mode, int flag)
{
    (void)c;
    (void)x;
    int row = (y - 100) / 16;
    if (y < 100 || row >= bf_label.cnt || fl_edit_mode < 0)
        return 0;
    if (row == bf_label.id && mode != 14)
        return 0;
    pr_keyin_off();
    const PE_PANEL *p = pe_panel(fl_edit_mode);
    if (bf_label.id < 0 && core && p && p->built && !p->built->tree1[0]->id) {
        TKentry(core, 1, p->built->tree1);
        TKentry(core, 1, p->built->tree2);
    }
    bf_label.id = row;
    snprintf(bf_label.str, sizeof bf_label.str, "%s", bf_label_rows[row]);
    tb_label_csr.y = 100 + row * 16;
    draw(&tb_label_csr.hed);
    pr_object_disp(fl_edit_mode, bf_label.str);
    if (flag == 0)
        pe_send_slot(BM_SLOT_CE, BM_SELECT, bf_label.str, (int)strlen(bf_label.str) + 1);
    return 0;
}

int pr_select_label_disp(char *label)
{
    if (fl_edit_mode < 0)
        return 0;
    char lab[128];
    snprintf(lab, sizeof lab, "%s", label);
    int pos = 0, k = 0;
    for (ST_Q_RECORD *q = tb_obj_head[fl_edit_mode].top; q; q = q->next, k++)
        if (strcmp(((ST_FIL *)q->dat)->label, lab) == 0) {
            pos = k;
            break;
        }
    int bp = pos < PE_LABEL_ROWS ? 0 : pos - 14;
    tb_label_sbar.bp = bp;
    draw(&tb_label_sbar.hed);
    bf_label.bp = bp;
    ST_Q_RECORD *q = NULL, *r = tb_obj_head[fl_edit_mode].top;
    for (int j = 0; j < bp && r; j++) {
        q = r;
        r = r->next;
    }
    bf_label.list = q;
    snprintf(bf_label.str, sizeof bf_label.str, "%s", lab);
    pr_label_disp(fl_edit_mode);
    for (int j = 0; j < bf_label.cnt; j++)
        if (strcmp(bf_label_rows[j], lab) == 0) {
            bf_label.id = -2;  /* force the press */
            return pr_label_select(core, 501, 100 + 16 * j, 14, 1);
        }
    return 0;
}

int pr_select_label_recv(Ktcore *c, char *label)
{
    (void)c;
    int type = -1;
    if (pr_label_search(label, &type) != 0 || type < 0)
        return 0;
    pr_base_disp(&fl_edit_mode, &type);
    return pr_select_label_disp(label);
}

/* The label-list objects entered with every type panel. */
void pe_label_enter(void)
{
    if (!core)
        return;
    TKentry(core, 1, tb_label);
    TKentry(core, 0, &tb_label_sbar);
    TKentry(core, 0, &tb_label_point);
    TKentry(core, 0, &tb_label_move);
    TKentry(core, 0, &tb_label_csr);
}
