/*
 * peer.h - the protocol peer's modules: the role it plays, its log, and
 * the canvas's record handling.
 */
#ifndef BREVIX_PEER_H
#define BREVIX_PEER_H

#include <string>
#include <vector>

#include "gui000.h"
#include "gui010.h"
#include "gui090.h"

namespace peer {

/* The role, from the name the program was started under. */
enum Role { CANVASEDIT, PROPEDIT, DESIGNFILE };

extern Role role;
extern int role_bit;            /* BM_P_* of the role */
extern const char *role_name;
extern Window dm_window;        /* designmain's window, from argv */
extern Window table[32];        /* the window-id table, once received */
extern Ktroot *root;
extern Ktcore *panel;

/* ---- log (log.cpp) ---- */

/* Name of the participant at window w for the log. */
const char *peer_name(Window w);
/* The participant bit of window w, 0 when unknown. */
int peer_bit(Window w);
/* One message in ("in") or out ("out") as a JSON line. */
void log_message(const char *dir, int id, Window other, const char *data, int len);
/* An event line: {"dir":"event","event":name} with extra members (a
   JSON fragment beginning with a comma, or empty). */
void log_event(const char *name, const std::string &extra = "");
/* A text as a JSON string: bytes outside printable ASCII as \u00XX. */
std::string json_string(const char *s, size_t n);

/* ---- sending ---- */

/* Send message id to window w (payload none when data is NULL), logged. */
void send(Window w, int id, const char *data, int len);
void send_text(Window w, int id, const std::string &text);
void send_int(Window w, int id, int v);

/* ---- canvas (canvas.cpp) ---- */

/* A load starts: everything held is dropped. */
void canvas_reset();
/* The window record of a load: the panel takes its size. */
void canvas_window(const char *path);
/* The LOAD2 list: every record read, the list deleted, the objects
   shown; the number of records read. */
int canvas_load(const char *list);
/* Grid settings from designmain. */
void canvas_config(const ST_CONFIG &c);
/* A new object of a type and variant: its record written from the
   default file or the library's default object; its label, empty when it
   could not be made. */
std::string canvas_new_object(int type, int variant);
/* A label no object has yet, for a type. */
std::string canvas_fresh_label(int type);
/* The save list written (new 0600 file in the work directory); its path,
   empty on failure. */
std::string canvas_save_list();
/* Labels of the objects held, in order. */
const std::vector<std::string> &canvas_labels();

}  // namespace peer

#endif
