/*
 * main.cpp - the builder's protocol peer.
 *
 * One program that stands in for the canvas editor, which is not part of
 * this kit, and, until they are built, for propedit and designfile.  It
 * takes its role from the name it was started under (the last component
 * of argv[0]): "canvasedit" (slot 2), "propedit" (slot 3), "designfile"
 * (slot 1).  It is started as the builder's programs start each other:
 * the first argument is designmain's window id.  It opens its panel,
 * registers with designmain (message 20 with its slot), takes the
 * window-id table, and ends by itself when designmain's window is gone or
 * its panel is closed.  Every message is checked against the protocol
 * table; a message whose sender or payload does not fit its id is logged
 * and gets no built-in answer.
 *
 * Built-in behaviour:
 *   canvasedit  a panel sized by the window record of a load (10); on a
 *               load (1, 10, 2) reads every record of the LOAD2 list with
 *               the library, deletes the list and shows the objects
 *               read-only (callbacks and identifiers cleared; panes,
 *               groups, CONFIG and the controls that cannot be shown
 *               read-only are listed, not drawn); on 7 writes
 *               OBJ/<new unique label> from DEF/<type name><variant>, or
 *               else from the library's default object, and sends
 *               propedit 10 (its path) and 25 (its label); answers 91
 *               with a fresh label; on 3 or 77 writes the save list
 *               (window record first, then CONFIG, groups, objects; a new
 *               0600 file) and sends designfile 10; after the 4 that
 *               follows a 3 it exits with status 0.
 *   propedit    an unmapped panel, child of designmain's window; reads
 *               and deletes LOAD3 (2); keeps the default records of 52
 *               and the grid settings of 85; answers 56 with the list of
 *               them and OBJ/CONFIG (57); answers 99 with 0 (hidden) or
 *               78 (shown) to designmain.
 *   designfile  an unmapped panel, child of designmain's window; acts only
 *               by script; reports the death of a child it started (100),
 *               except after the 4 that ends an editing it asked to end
 *               with 3.
 *
 * Log: when BREVIX_PEER_LOG names a file, every message received and sent
 * is appended to it as one JSON line (mode 0600, one write per line):
 *   {"role":"canvasedit","pid":N,"dir":"in"|"out","id":7,
 *    "peer":"designmain"|"designfile"|"canvasedit"|"propedit"|"unknown",
 *    "len":128,"data":...}
 * data is the payload decoded by the protocol's form for the id and the
 * direction: null, a number (int, byte), a string (texts and fixed
 * buffers cut at the NUL, bytes outside printable ASCII as \u00XX),
 * {"type","mode","label"} (ST_EDIT), {"type","x","y","w","h","info",
 * "color"} (ST_CONFIG), {"name1","name2"}, {"no","label"}, 32 numbers
 * (the window-id table), {"hex":".."} for a payload that is not read, or
 * {"hex":"..","bad":true} for a payload without its form.  Events:
 *   {"role":..,"pid":..,"dir":"event","event":"start","designmain":W}
 *   {"role":..,"pid":..,"dir":"event","event":"panel","window":W}
 *   {"role":..,"pid":..,"dir":"event","event":"loaded","count":N,"labels":[..]}
 *   {"role":..,"pid":..,"dir":"event","event":"list","path":".."}
 *   {"role":..,"pid":..,"dir":"event","event":"exit","status":N}
 *
 * Script: BREVIX_PEER_SCRIPT names a file of rules, one per line (a line
 * beginning with "#" is a comment):
 *   <role> start <action> [args]     run once registered
 *   <role> on <id> <action> [args]   run when message <id> arrives, before
 *                                    the built-in answer
 *   <role> on <id>#<n> <action> ...  only at the n-th arrival of <id>
 * Rules of other roles are ignored; the rules of one trigger run in
 * order.  Actions:
 *   send <dm|df|ce|pe|sender> <id> <payload>
 *        payload: "-" none, int:N, byte:N, text:REST (sent with its NUL),
 *        buf128:REST, buf256:REST (fixed buffers), zero256, hex:HEXDIGITS;
 *        "%W" in a text is replaced by the work directory's name
 *   drop             no built-in answer to this message (in a start rule:
 *                    the peer does not register)
 *   list <file>      send designfile 10 with a new save list in the work
 *                    directory holding the lines of <file>
 *   exit <status>    end at once with that status
 *   kill <signal>    send this process that signal (a number)
 *   start <program>  start $BREVIXHOME/bin/<program> as designfile starts
 *                    the canvas editor (designmain's window id first)
 */
#include "peer.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <poll.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace peer {

Role role = CANVASEDIT;
int role_bit = BM_P_CE;
const char *role_name = "canvasedit";
Window dm_window = 0;
Window table[32];
Ktroot *root = NULL;
Ktcore *panel = NULL;

namespace {

struct Rule {
    bool start;
    int id;
    int nth;            /* 0 every arrival, else only the nth */
    std::string action;
    std::vector<std::string> args;
    std::string rest;   /* the text after the action */
};

std::vector<Rule> rules;
std::vector<std::string> defaults;   /* propedit: default record paths */
ST_CONFIG grid;
bool have_grid = false;
bool exit_after_4 = false;
int end_status = -1;                 /* >= 0: end the loop with it */
std::vector<pid_t> started;
bool ending_editing = false;         /* designfile sent 3 */

int slot_of_role()
{
    return role == CANVASEDIT ? BM_SLOT_CE : role == PROPEDIT ? BM_SLOT_PE : BM_SLOT_DF;
}

void load_rules()
{
    const char *name = getenv("BREVIX_PEER_SCRIPT");
    if (!name || !*name)
        return;
    std::ifstream in(name);
    std::string line;
    while (std::getline(in, line)) {
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#')
            continue;
        std::istringstream ws(line);
        std::string who, trig;
        if (!(ws >> who >> trig) || who != role_name)
            continue;
        Rule r;
        r.start = trig == "start";
        r.id = -1;
        r.nth = 0;
        if (!r.start) {
            std::string idspec;
            if (trig != "on" || !(ws >> idspec))
                continue;
            size_t hashpos = idspec.find('#');
            r.id = atoi(idspec.c_str());
            if (hashpos != std::string::npos)
                r.nth = atoi(idspec.c_str() + hashpos + 1);
        }
        if (!(ws >> r.action))
            continue;
        std::getline(ws, r.rest);
        size_t b = r.rest.find_first_not_of(' ');
        r.rest = b == std::string::npos ? "" : r.rest.substr(b);
        std::istringstream as(r.rest);
        std::string a;
        while (as >> a)
            r.args.push_back(a);
        rules.push_back(r);
    }
}

Window target(const std::string &name, Window sender)
{
    if (name == "dm")
        return dm_window;
    if (name == "df")
        return table[BM_SLOT_DF];
    if (name == "ce")
        return table[BM_SLOT_CE];
    if (name == "pe")
        return table[BM_SLOT_PE];
    if (name == "sender")
        return sender;
    return 0;
}

std::string with_workdir(std::string s)
{
    const char *w = pr_work_dir();
    size_t p;
    while (w && (p = s.find("%W")) != std::string::npos)
        s.replace(p, 2, w);
    return s;
}

/* The payload of a send rule: after "<target> <id> ". */
bool payload_of(const Rule &r, std::string *out, bool *none)
{
    size_t p = 0;
    for (int i = 0; i < 2 && p != std::string::npos; i++) {
        p = r.rest.find(' ', p);
        if (p != std::string::npos)
            p = r.rest.find_first_not_of(' ', p);
    }
    std::string spec = p == std::string::npos ? "-" : r.rest.substr(p);
    *none = false;
    out->clear();
    if (spec == "-") {
        *none = true;
    } else if (spec.rfind("int:", 0) == 0) {
        char b[4];
        pr_msg_int_pack(atoi(spec.c_str() + 4), b);
        out->assign(b, 4);
    } else if (spec.rfind("byte:", 0) == 0) {
        out->assign(1, (char)atoi(spec.c_str() + 5));
    } else if (spec.rfind("text:", 0) == 0) {
        *out = with_workdir(spec.substr(5));
        out->push_back('\0');
    } else if (spec.rfind("buf128:", 0) == 0 || spec.rfind("buf256:", 0) == 0) {
        int size = spec[3] == '1' ? 128 : 256;
        std::string t = with_workdir(spec.substr(7));
        std::vector<char> b((size_t)size);
        pr_msg_buf_pack((char *)t.c_str(), b.data(), size);
        out->assign(b.data(), (size_t)size);
    } else if (spec == "zero256") {
        out->assign(256, '\0');
    } else if (spec.rfind("hex:", 0) == 0) {
        for (size_t i = 4; i + 1 < spec.size(); i += 2)
            out->push_back((char)strtol(spec.substr(i, 2).c_str(), NULL, 16));
    } else {
        return false;
    }
    return true;
}

void finish(int status)
{
    log_event("exit", ",\"status\":" + std::to_string(status));
    end_status = status;
}

/* Send designfile the save list made of a file's lines. */
void send_list(const std::string &lines)
{
    char list[BRVX_PATH_MAX] = "";
    pr_save_filename_get(list, dm_window);
    unlink(list);
    int fd = list[0] ? pr_work_open(list, O_WRONLY | O_CREAT | O_EXCL, 0600) : -1;
    if (fd < 0)
        return;
    bool ok = write(fd, lines.data(), lines.size()) == (ssize_t)lines.size();
    close(fd);
    if (!ok)
        return;
    log_event("list", ",\"path\":" + json_string(list, strlen(list)));
    send_text(table[BM_SLOT_DF], BM_RECORD, list);
}

/* Arrivals of each message id so far. */
std::map<int, int> arrivals;

/* Run the rules of a trigger; true when one of them was "drop". */
bool run_rules(bool start, int id, Window sender)
{
    bool dropped = false;
    int n = start ? 0 : ++arrivals[id];
    for (const Rule &r : rules) {
        if (r.start != start || (!start && (r.id != id || (r.nth && r.nth != n))) ||
            end_status >= 0)
            continue;
        if (r.action == "drop") {
            dropped = true;
        } else if (r.action == "send" && r.args.size() >= 2) {
            std::string p;
            bool none;
            if (payload_of(r, &p, &none))
                send(target(r.args[0], sender), atoi(r.args[1].c_str()), none ? NULL : p.data(),
                     none ? 0 : (int)p.size());
        } else if (r.action == "list" && !r.args.empty()) {
            std::ifstream in(r.args[0]);
            std::stringstream ss;
            ss << in.rdbuf();
            send_list(with_workdir(ss.str()));
        } else if (r.action == "exit") {
            finish(r.args.empty() ? 0 : atoi(r.args[0].c_str()));
        } else if (r.action == "kill" && !r.args.empty()) {
            log_event("kill", ",\"signal\":" + std::to_string(atoi(r.args[0].c_str())));
            kill(getpid(), atoi(r.args[0].c_str()));
        } else if (r.action == "start" && !r.args.empty()) {
            const char *home = getenv("BREVIXHOME");
            std::string path = std::string(home ? home : "") + "/bin/" + r.args[0];
            int pid = CWexec((char *)path.c_str(), dm_window, 0, 0, 0, 0, 0);
            if (pid > 0)
                started.push_back(pid);
            log_event("started", ",\"program\":" + json_string(r.args[0].c_str(), r.args[0].size()) +
                                     ",\"child\":" + std::to_string(pid));
        }
    }
    return dropped;
}

/* propedit: the list of its default records and OBJ/CONFIG for 57. */
void answer_defaults(Window sender)
{
    char cfg[BRVX_PATH_MAX] = "";
    pr_file_name_get(cfg, tb_config_fname, dm_window);
    ST_CONFIG c = have_grid ? grid : tb_conf_def;
    c.c = c.color;
    char tmp[BRVX_PATH_MAX];
    FILE *fp = NULL;
    std::string text;
    for (auto &d : defaults)
        text += d + "\n";
    if (cfg[0] && pr_obj_file_open(cfg, &fp, tmp) == 0 && fp) {
        int r = pr_config_write(fp, &c);
        if (pr_obj_file_close(fp, tmp, cfg, r) == 0 && r == 0)
            text += std::string(cfg) + "\n";
    }
    std::string list = std::string(pr_work_dir()) + "/DEFLIST";
    unlink(list.c_str());
    int fd = pr_work_open((char *)list.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0)
        return;
    bool ok = write(fd, text.data(), text.size()) == (ssize_t)text.size();
    close(fd);
    if (!ok)
        return;
    char b[256];
    pr_msg_buf_pack((char *)list.c_str(), b, sizeof b);
    send(sender, BM_DEF_LIST, b, sizeof b);
}

void loaded_event(int n, const std::vector<std::string> &labels)
{
    std::string s = ",\"count\":" + std::to_string(n) + ",\"labels\":[";
    for (size_t i = 0; i < labels.size(); i++)
        s += (i ? "," : "") + json_string(labels[i].c_str(), labels[i].size());
    log_event("loaded", s + "]");
}

/* Count and delete a record list (propedit's LOAD3). */
int take_list(const char *path)
{
    FILE *fp = NULL;
    if (pr_fopen(&fp, (char *)path, (char *)"r") != 0 || !fp)
        return 0;
    int n = 0;
    char line[BRVX_PATH_MAX + 2];
    while (fgets(line, sizeof line, fp))
        if (line[0] != '\n')
            n++;
    fclose(fp);
    unlink(path);
    return n;
}

void builtin(int id, Window from, char *data, int len)
{
    char text[BRVX_PATH_MAX];
    int v = 0;
    if (id == BM_REGISTER && from == dm_window) {
        pr_widtab_unpack(data, len, table);
        return;
    }
    if (role == DESIGNFILE && id == BM_SAVE_DONE && ending_editing) {
        /* editing has ended: the canvas editor's coming exit is no
           failure, so it is no longer reported */
        started.clear();
        ending_editing = false;
    }
    if (role == CANVASEDIT) {
        switch (id) {
        case BM_CONFIG: {
            ST_CONFIG c;
            if (pr_config_unpack(data, len, &c) == 0)
                canvas_config(c);
            break;
        }
        case BM_LOAD_START:
            canvas_reset();
            break;
        case BM_RECORD:
            if (pr_msg_path(data, len, text, sizeof text) == 0)
                canvas_window(text);
            break;
        case BM_LOAD_LIST: {
            int n = data && pr_msg_path(data, len, text, sizeof text) == 0 ? canvas_load(text) : 0;
            loaded_event(n, canvas_labels());
            break;
        }
        case BM_TOOL: {
            ST_EDIT e;
            if (pr_edit_unpack(data, len, &e) != 0 || e.type == 0 || e.type == 255)
                break;
            std::string label = canvas_new_object(e.type, e.mode);
            if (label.empty())
                break;
            char path[BRVX_PATH_MAX] = "";
            pr_file_name_get(path, (char *)label.c_str(), dm_window);
            send_text(table[BM_SLOT_PE], BM_RECORD, path);
            send_text(table[BM_SLOT_PE], BM_SELECT, label);
            break;
        }
        case BM_LABEL_NEW:
            if (pr_msg_int(data, len, &v) == 0)
                send_text(from, BM_LABEL_NEW, canvas_fresh_label(v));
            break;
        case BM_SAVE_END:
        case BM_SAVE_TEMP: {
            std::string list = canvas_save_list();
            if (!list.empty()) {
                log_event("list", ",\"path\":" + json_string(list.c_str(), list.size()));
                send_text(table[BM_SLOT_DF], BM_RECORD, list);
            }
            exit_after_4 = id == BM_SAVE_END;
            break;
        }
        case BM_SAVE_DONE:
            if (exit_after_4)
                finish(0);
            break;
        }
    } else if (role == PROPEDIT) {
        switch (id) {
        case BM_LOAD_LIST:
            if (data && pr_msg_path(data, len, text, sizeof text) == 0) {
                int n = take_list(text);
                loaded_event(n, {});
            }
            break;
        case BM_DEF_RECORD:
            if (pr_msg_path(data, len, text, sizeof text) == 0)
                defaults.push_back(text);
            break;
        case BM_GRID_SETTINGS:
            if (pr_config_unpack(data, len, &grid) == 0)
                have_grid = true;
            break;
        case BM_DEF_SAVE:
            answer_defaults(from);
            break;
        case BM_SHOW:
            if (pr_msg_byte(data, len, &v) == 0)
                send_int(dm_window, v ? BM_PE_SHOWN : BM_PE_HIDDEN, BM_SLOT_PE);
            break;
        }
    }
}

int received(Ktcore *core, int id, Window from, char *data)
{
    (void)core;
    int len = data ? (int)TKevdata()->xclient.data.l[2] : 0;
    log_message("in", id, from, data, len);
    if (end_status >= 0)
        return 0;
    if (run_rules(false, id, from))
        return 0;
    /* the table from designmain is taken before anyone else is known */
    int form = pr_msg_form(id, peer_bit(from), role_bit);
    if (form < 0 || pr_msg_check(form, data, len) != 0)
        return 0;
    builtin(id, from, data, len);
    return end_status >= 0 ? 1 : 0;
}

void reap()
{
    int pid;
    while ((pid = pr_child_reaped()) > 0) {
        log_event("child", ",\"child\":" + std::to_string(pid));
        for (auto it = started.begin(); it != started.end(); ++it)
            if (*it == pid) {
                started.erase(it);
                send_int(dm_window, BM_CHILD_DEAD, pid);
                break;
            }
    }
}

}  // namespace

void send(Window w, int id, const char *data, int len)
{
    if (role == DESIGNFILE && w == dm_window && (id == BM_SAVE_END || id == BM_SAVE_TEMP))
        ending_editing = id == BM_SAVE_END;
    /* logged once sent: the send waits for the server, so whoever reads
       the line and then acts on the display (a click) comes after the
       message at the receiver */
    pr_send(panel, w, id, (char *)data, data ? len : 0, NULL);
    log_message("out", id, w, data, len);
}

void send_text(Window w, int id, const std::string &text)
{
    send(w, id, text.c_str(), (int)text.size() + 1);
}

void send_int(Window w, int id, int v)
{
    char b[4];
    pr_msg_int_pack(v, b);
    send(w, id, b, 4);
}

/*
 * run --
 *      The peer's life: role, panel, registration, loop, end.  Results:
 *      the exit status.
 */
int run(int argc, char **argv)
{
    const char *name = argc > 0 && argv[0] ? strrchr(argv[0], '/') : NULL;
    name = name ? name + 1 : (argc > 0 && argv[0] ? argv[0] : "");
    if (strcmp(name, "propedit") == 0) {
        role = PROPEDIT;
        role_bit = BM_P_PE;
        role_name = "propedit";
    } else if (strcmp(name, "designfile") == 0) {
        role = DESIGNFILE;
        role_bit = BM_P_DF;
        role_name = "designfile";
    }
    CWgetarg(argc, argv, &dm_window, NULL, NULL, NULL, NULL, NULL);
    if (dm_window == 0) {
        fprintf(stderr, "%s: designmain's window id expected\n", role_name);
        return 2;
    }
    pr_work_dir_set(dm_window);
    memset(table, 0, sizeof table);
    load_rules();
    signal(SIGCHLD, sigchild);
    log_event("start", ",\"designmain\":" + std::to_string((unsigned long)dm_window));

    /* designmain (or designfile) started it: when that one has ended,
       so has the run.  Its window id may come back as a window of a
       later client, even one of this peer's, so the window alone does
       not tell. */
    pid_t parent = getppid();
    root = TKinit();
    if (!root)
        return 2;
    if (TKchkw(root->dis, dm_window) != 0) {
        finish(0);
        TKexit(root);
        return 0;
    }
    Ktpanel p;
    memset(&p, 0, sizeof p);
    p.bw = 1;
    p.bg = (char *)"#255255255";
    p.bd = (char *)"#000000000";
    p.tl = (char *)"#192192192";
    p.cid = 60;
    if (role == CANVASEDIT) {
        p.type = KPROC;
        p.wx = 20;
        p.wy = 20;
        p.ww = 640;
        p.wh = 480;
        p.flt = 1;
        p.title = (char *)"canvasedit";
        p.apl = (char *)"canvasedit";
        panel = TKopen(root, 0, &p);
    } else {
        p.type = KPROC;
        p.ww = 300;
        p.wh = 200;
        panel = TKuopen(root, dm_window, &p);
    }
    if (!panel) {
        TKexit(root);
        return 2;
    }
    TKnotify(panel, KMESG, (KTfunc)received);
    log_event("panel", ",\"window\":" + std::to_string((unsigned long)panel->kit));
    if (!run_rules(true, -1, 0))
        send_int(dm_window, BM_REGISTER, slot_of_role());

    int ended = 0;
    while (end_status < 0) {
        reap();
        if (TKchkw(root->dis, dm_window) != 0 || getppid() != parent ||
            root->panel.count <= 0)
            break;
        while (end_status < 0 && root->panel.count > 0 && XPending(root->dis)) {
            XEvent *e = TKevdata();
            XNextEvent(root->dis, e);
            if (TKevdispatch(root, e) == 1)
                ended = 1;
        }
        if (ended || root->panel.count <= 0)
            break;
        struct pollfd pfd = {ConnectionNumber(root->dis), POLLIN, 0};
        poll(&pfd, 1, 200);
    }
    if (end_status < 0)
        finish(0);
    TKexit(root);
    /* the programs it started end with designmain's window; wait for them */
    for (int i = 0; i < 250 && !started.empty(); i++) {
        signal(SIGCHLD, SIG_DFL);
        for (auto it = started.begin(); it != started.end();) {
            pid_t r = waitpid(*it, NULL, WNOHANG);
            if (r == *it || (r < 0 && errno == ECHILD))
                it = started.erase(it);
            else
                ++it;
        }
        if (!started.empty())
            poll(NULL, 0, 20);
    }
    return end_status;
}

}  // namespace peer

int main(int argc, char **argv)
{
    return peer::run(argc, argv);
}
