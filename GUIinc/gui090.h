/*
 * gui090.h - the builder's message protocol.
 *
 * designmain, designfile, propedit, the canvas editor and propedit's colour
 * chooser talk only through these messages (sent with pr_send) and the
 * files they name.  This header fixes every message id, who sends it to
 * whom and its payload, byte for byte, with the payload records and their
 * packing into the wire form (i386 layout, little-endian, whatever the
 * host) and back.
 */
#ifndef BREVIX_GUI090_H
#define BREVIX_GUI090_H

#include <X11/Xlib.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ------------------------------------------------------------------ */
/* Participants and their slots in tb_window_id                        */
/* ------------------------------------------------------------------ */
#define BM_P_DM     0x01    /* designmain, the hub (no slot) */
#define BM_P_DF     0x02    /* designfile */
#define BM_P_CE     0x04    /* the canvas editor */
#define BM_P_PE     0x08    /* propedit */
#define BM_P_CP     0x10    /* propedit's colour chooser */
#define BM_P_ALL    0x1f

#define BM_SLOT_DF  1
#define BM_SLOT_CE  2
#define BM_SLOT_PE  3

/* ------------------------------------------------------------------ */
/* Message ids                                                         */
/* ------------------------------------------------------------------ */
#define BM_PE_HIDDEN        0       /* PE hid its panel (int 3) */
#define BM_LOAD_START       1       /* a design load starts (256 zero bytes) */
#define BM_LOAD_LIST        2       /* record-file list of a load / load done */
#define BM_SAVE_END         3       /* save and end editing */
#define BM_SAVE_DONE        4       /* the design is written / editing ended */
#define BM_TOOL             7       /* tool selected (ST_EDIT) */
#define BM_EDIT_MODE        8       /* edit command / mode switched (int) */
#define BM_RECORD           10      /* path of a record file or list */
#define BM_DELETE           12      /* label deleted / list of deleted labels */
#define BM_RECORD_CHANGED   13      /* PE rewrote a record */
#define BM_COLOR            14      /* current or chosen colour */
#define BM_COLOR_CANCEL     15      /* the colour choice is cancelled */
#define BM_COLOR_CLOSE      16      /* the chooser was closed */
#define BM_ACCEPTED         17      /* accepted and ignored by DM */
#define BM_PANE_RENAME      18      /* old and new label of a menu pane */
#define BM_TOOL_RESET       19      /* before every tool / all tools off */
#define BM_REGISTER         20      /* registration (int slot) / window table */
#define BM_REGISTER_QUIET   21      /* registration without broadcast */
#define BM_CE_NOTICE        23      /* ignored by PE */
#define BM_TEST_MODE        24      /* 1 test mode, 2 edit mode */
#define BM_SELECT           25      /* the selected object's label */
#define BM_POINT_EDIT       26      /* a point is being edited (ST_MSG_POINT) */
#define BM_POINT_DONE       27      /* point editing is done (ST_MSG_POINT) */
#define BM_SUB_CLOSED       28      /* a sub-window of PE was closed */
#define BM_SUB_OPENED       29      /* a sub-window of PE was opened */
#define BM_DF_CLOSED        30      /* designfile's panel was closed */
#define BM_ERROR_OPEN       31      /* PE opens an error panel */
#define BM_ERROR_CLOSE      32      /* PE's error panel is gone */
#define BM_CURSOR_POS       33      /* cursor-position display */
#define BM_SAVE_START       34      /* a save starts */
#define BM_SAVE_ENDED       35      /* the save has ended */
#define BM_GRID_ON          36
#define BM_GRID_OFF         37
#define BM_SNAP_ON          38
#define BM_SNAP_OFF         39
#define BM_UNDO             41
#define BM_COPY             42
#define BM_PASTE_ON         43
#define BM_PASTE_OFF        44
#define BM_TPL_REG_ON       45
#define BM_TPL_REG_OFF      46
#define BM_TPL_ADDED        47      /* a template was registered (name) */
#define BM_TPL_RENAME       48      /* rename or delete a template (ST_TENP_MSG) */
#define BM_TPL_NOTICE       49      /* accepted, no effect (ST_TENP_MSG) */
#define BM_CONFIG           50      /* grid and cursor settings (ST_CONFIG) */
#define BM_DEF_EDIT         51      /* edit a default object (ST_EDIT) */
#define BM_DEF_RECORD       52      /* default record / current ST_EDIT request */
#define BM_DEF_END          53      /* default editing has ended */
#define BM_DEF_LOAD         54      /* load the defaults file */
#define BM_DEF_LOADED       55      /* result of loading the defaults file */
#define BM_DEF_SAVE         56      /* save the defaults file */
#define BM_DEF_LIST         57      /* list of default record files to save */
#define BM_DEF_SAVED        58      /* the defaults file was written */
#define BM_TPL_LOAD         59      /* load templates */
#define BM_TPL_LIST         60      /* the loaded templates (128 bytes) */
#define BM_TPL_LOADED       61
#define BM_TPL_SAVE         62      /* save templates from a list */
#define BM_TPL_SAVED        63
#define BM_WAIT_OPEN        64
#define BM_WAIT_CLOSE       65
#define BM_TPL_EDIT_ON      66
#define BM_TPL_EDIT_OFF     67
#define BM_DEF_LOADLIST     68      /* list of the default records loaded */
#define BM_ORDER_ON         69
#define BM_ORDER_OFF        70
#define BM_ORDER_AREA       71
#define BM_ORDER_SCREEN     72
#define BM_ORDER_TOP        73
#define BM_ORDER_UP         74
#define BM_ORDER_DOWN       75
#define BM_ORDER_BOTTOM     76
#define BM_SAVE_TEMP        77      /* temporary save (editing goes on) */
#define BM_PE_SHOWN         78      /* PE showed its panel (int 3) */
#define BM_CLOSE_CHILDREN   79
#define BM_GROUP            80
#define BM_GROUP_EDIT_ON    81
#define BM_GROUP_EDIT_OFF   82
#define BM_GRID_SETTINGS    85      /* ST_CONFIG */
#define BM_PALETTES         86      /* text "ON" */
#define BM_PRINT            87
#define BM_PRINT_DONE       88
#define BM_LABEL_NEW        91      /* request (int type) / answer (label) */
#define BM_REDRAW           98
#define BM_SHOW             99      /* show or hide (byte) */
#define BM_CHILD_DEAD       100     /* a child program died (int pid) */
#define BM_CP_OPEN          1234    /* chooser opened / its colour-change id */
#define BM_CP_REDEFINE      1235    /* old and new colour */
#define BM_LOG              9999    /* a log line for designmain */

/* ------------------------------------------------------------------ */
/* Payload forms                                                       */
/* ------------------------------------------------------------------ */
#define BM_PF_NONE      0   /* no payload */
#define BM_PF_INT       1   /* 4-byte signed integer */
#define BM_PF_BYTE      2   /* one byte */
#define BM_PF_TEXT      3   /* NUL-terminated text, sent with its NUL */
#define BM_PF_TEXT_OPT  4   /* text, or no payload */
#define BM_PF_PATH      5   /* text: a path inside the work directory */
#define BM_PF_PATH_OPT  6   /* such a path, or no payload */
#define BM_PF_PATH256   7   /* 256-byte buffer: a path inside the work directory */
#define BM_PF_PATH128   8   /* 128-byte buffer: a path inside the work directory */
#define BM_PF_ZERO256   9   /* 256 zero bytes */
#define BM_PF_NAME256   10  /* 256-byte buffer: a file name of the user's */
#define BM_PF_EDIT      11  /* ST_EDIT */
#define BM_PF_CONFIG    12  /* ST_CONFIG */
#define BM_PF_TENP      13  /* ST_TENP_MSG */
#define BM_PF_POINT     14  /* ST_MSG_POINT */
#define BM_PF_WIDTAB    15  /* the window-id table */
#define BM_PF_ANY       16  /* anything; not read */
#define BM_PF_HIDE      17  /* one byte 0 or an int 0: only the first byte is read */

/* Wire sizes of the fixed payloads. */
#define BM_EDIT_SIZE    128
#define BM_CONFIG_SIZE  96
#define BM_TENP_SIZE    256
#define BM_POINT_SIZE   124
#define BM_WIDTAB_SIZE  128

/* ------------------------------------------------------------------ */
/* Payload records                                                     */
/* ------------------------------------------------------------------ */

/* Tool or default-object selection; type 255 names a template in label. */
typedef struct ST_EDIT {
    int  type;          /* object type code; 255 template; 0 none */
    int  mode;          /* the variant, or the template's number */
    char label[120];
} ST_EDIT;

/* Grid and cursor settings; also the OBJ/CONFIG record. */
typedef struct ST_CONFIG {
    int   mode;         /* -2 */
    int   type;         /* 0 line grid, 1 dot grid */
    int   x, y;         /* grid origin */
    int   w, h;         /* grid spacing, 1 to 100 */
    char *c;            /* the colour: points at color once unpacked */
    int   info;         /* 1 show the cursor position */
    char  color[64];    /* colour string */
} ST_CONFIG;

/* Rename (name2 set) or delete (name2 empty) the template name1. */
typedef struct ST_TENP_MSG {
    char name1[128];
    char name2[128];
} ST_TENP_MSG;

/* A point of a line or polygon being edited. */
typedef struct ST_MSG_POINT {
    int  no;
    char label[120];
} ST_MSG_POINT;

/* One row of the protocol table: message id, senders, receivers, form. */
typedef struct BM_MSG_DEF {
    int id;
    int from;           /* BM_P_* bits */
    int to;             /* BM_P_* bits */
    int form;           /* BM_PF_* */
} BM_MSG_DEF;

/* Every message of the builder, ended by a row with id -1. */
extern BM_MSG_DEF tb_bm_msg[];

/* The payload form of message id from one participant to another
   (BM_P_* single bits), or -1 when the protocol has no such message. */
int pr_msg_form(int id, int from, int to);
/* The wire size of a fixed form, 0 for none, -1 when the size varies. */
int pr_msg_size(int form);
/* 0 when a received payload has the shape of its form (length, NUL
   inside texts, paths inside the work directory), else -1. */
int pr_msg_check(int form, char *data, int len);
/* The payload length of the message being handled (0 without data), after
   tracing it under RECV as "<who> Recve <id> <payload or NULL>". */
int pr_msg_recv_trace(const char *who, int id, char *data);

/* Packing writes the wire form into buf (the form's size) and returns
   its length.  Unpacking returns 0, or -1 when the payload does not have
   the form (wrong length, text without its NUL, path outside the work
   directory); the output is then left unchanged. */
int pr_msg_int_pack(int value, char *buf);
int pr_msg_int(char *data, int len, int *value);
int pr_msg_byte(char *data, int len, int *value);
int pr_msg_text(char *data, int len, char *buf, int size);
int pr_msg_path(char *data, int len, char *buf, int size);
int pr_msg_buf_pack(char *text, char *buf, int size);

int pr_edit_pack(ST_EDIT *edit, char *buf);
int pr_edit_unpack(char *data, int len, ST_EDIT *edit);
int pr_config_pack(ST_CONFIG *config, char *buf);
int pr_config_unpack(char *data, int len, ST_CONFIG *config);
int pr_tenp_pack(ST_TENP_MSG *tenp, char *buf);
int pr_tenp_unpack(char *data, int len, ST_TENP_MSG *tenp);
int pr_point_pack(ST_MSG_POINT *point, char *buf);
int pr_point_unpack(char *data, int len, ST_MSG_POINT *point);
int pr_widtab_pack(Window *table, char *buf);
int pr_widtab_unpack(char *data, int len, Window *table);

#ifdef __cplusplus
}
#endif

#endif /* BREVIX_GUI090_H */
