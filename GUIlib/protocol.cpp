/*
 * protocol.cpp - the builder's message table and the packing of its
 * payloads.
 *
 * Wire forms are fixed: integers are 4 bytes little-endian, texts carry
 * their NUL, fixed records have the i386 layout.  Unpacking checks the
 * shape of what arrived before anything is copied out, and paths are
 * taken only when they lie inside the work directory.
 */
#include "guilib.h"

#include <cstring>
#include <string>

// Sender and receiver bits. Table rows join them with | and pr_msg_form tests them with &, so each
// one needs a bit of its own.
#define DM BM_P_DM
#define DF BM_P_DF
#define CE BM_P_CE
#define PE BM_P_PE
#define CP BM_P_CP

// One row per permitted route: message id, sender mask, receiver mask, payload form. The same id
// may take another form on another route: BM_LOAD_LIST from DF carries an optional path to CE or
// PE but nothing to DM. The scan takes the first row that matches and stops at id -1, so the
// closing row must stay last and -1 can't serve as a message id.
BM_MSG_DEF tb_bm_msg[] = {
    {BM_PE_HIDDEN, PE, DM, BM_PF_INT},
    {BM_LOAD_START, DF, DM | PE | CE, BM_PF_ZERO256},
    {BM_LOAD_LIST, DF, CE | PE, BM_PF_PATH_OPT},
    {BM_LOAD_LIST, DF, DM, BM_PF_NONE},
    {BM_SAVE_END, DF, DM, BM_PF_TEXT_OPT},
    {BM_SAVE_END, DM, CE | PE, BM_PF_TEXT_OPT},
    {BM_SAVE_DONE, DF, DM, BM_PF_NONE},
    {BM_SAVE_DONE, DM, CE | DF | PE, BM_PF_NONE},
    {BM_TOOL, DM, CE, BM_PF_EDIT},
    {BM_EDIT_MODE, DM, CE, BM_PF_INT},
    {BM_EDIT_MODE, CE, DM, BM_PF_INT},
    {BM_RECORD, DF, CE | PE, BM_PF_PATH256},
    {BM_RECORD, CE, DF | PE, BM_PF_PATH},
    {BM_DELETE, PE, CE, BM_PF_TEXT},
    {BM_DELETE, CE, PE, BM_PF_PATH},
    {BM_RECORD_CHANGED, PE, CE, BM_PF_PATH},
    {BM_COLOR, PE, CP, BM_PF_TEXT},
    {BM_COLOR, CP, PE, BM_PF_TEXT},
    {BM_COLOR_CANCEL, PE, PE, BM_PF_NONE},
    {BM_COLOR_CLOSE, CP, PE, BM_PF_ANY},   /* the 17 characters "color_panel close", not read */
    {BM_ACCEPTED, BM_P_ALL, DM, BM_PF_ANY},
    {BM_PANE_RENAME, PE, CE, BM_PF_TEXT},
    {BM_TOOL_RESET, DM, CE, BM_PF_EDIT},
    {BM_TOOL_RESET, CE, DM, BM_PF_NONE},
    {BM_REGISTER, DF | CE | PE, DM, BM_PF_INT},
    {BM_REGISTER, DM, CE | DF | PE, BM_PF_WIDTAB},
    {BM_REGISTER_QUIET, CE, DM | PE, BM_PF_INT},
    {BM_CE_NOTICE, CE, PE, BM_PF_INT},
    {BM_TEST_MODE, DM, CE, BM_PF_INT},
    {BM_SELECT, PE, CE, BM_PF_TEXT},
    {BM_SELECT, CE, PE, BM_PF_TEXT},
    {BM_POINT_EDIT, PE, CE, BM_PF_POINT},
    {BM_POINT_DONE, PE, CE, BM_PF_POINT},
    {BM_SUB_CLOSED, PE, DM, BM_PF_NONE},
    {BM_SUB_CLOSED, DM, CE, BM_PF_NONE},
    {BM_SUB_OPENED, PE, DM, BM_PF_NONE},
    {BM_SUB_OPENED, DM, CE, BM_PF_NONE},
    {BM_DF_CLOSED, DF, DM, BM_PF_INT},
    {BM_ERROR_OPEN, PE, DM, BM_PF_NONE},
    {BM_ERROR_CLOSE, PE, DM, BM_PF_NONE},
    {BM_CURSOR_POS, DM, CE, BM_PF_INT},
    {BM_CURSOR_POS, CE, DM, BM_PF_NONE},
    {BM_SAVE_START, DF, DM, BM_PF_NONE},
    {BM_SAVE_ENDED, DF | DM, DM, BM_PF_NONE},
    {BM_GRID_ON, DM, CE, BM_PF_NONE},
    {BM_GRID_OFF, DM, CE, BM_PF_NONE},
    {BM_SNAP_ON, DM, CE, BM_PF_NONE},
    {BM_SNAP_OFF, DM, CE, BM_PF_NONE},
    {BM_UNDO, DM, CE, BM_PF_NONE},
    {BM_UNDO, CE, PE, BM_PF_INT},
    {BM_COPY, DM, CE, BM_PF_NONE},
    {BM_PASTE_ON, DM, CE, BM_PF_NONE},
    {BM_PASTE_ON, CE, DM, BM_PF_NONE},
    {BM_PASTE_OFF, DM, CE, BM_PF_NONE},
    {BM_PASTE_OFF, CE, DM, BM_PF_NONE},
    {BM_TPL_REG_ON, DM, CE, BM_PF_NONE},
    {BM_TPL_REG_OFF, DM, CE, BM_PF_NONE},
    {BM_TPL_REG_OFF, CE, DM, BM_PF_NONE},
    {BM_TPL_ADDED, CE, DM, BM_PF_TEXT},
    {BM_TPL_RENAME, CE, DM, BM_PF_TENP},
    {BM_TPL_NOTICE, CE, DM, BM_PF_TENP},
    {BM_CONFIG, DM, CE, BM_PF_CONFIG},
    {BM_DEF_EDIT, DM, PE | CE, BM_PF_EDIT},
    {BM_DEF_RECORD, CE, DM, BM_PF_ANY},
    {BM_DEF_RECORD, DM, CE, BM_PF_EDIT},
    {BM_DEF_RECORD, DF, PE, BM_PF_PATH256},
    {BM_DEF_RECORD, PE, CE, BM_PF_PATH},
    {BM_DEF_END, DM, PE | CE, BM_PF_EDIT},
    {BM_DEF_END, PE, DM, BM_PF_NONE},
    {BM_DEF_LOAD, DM, DF, BM_PF_NAME256},
    {BM_DEF_LOAD, CE, DM, BM_PF_NONE},
    {BM_DEF_LOADED, DF, DM, BM_PF_INT},
    {BM_DEF_SAVE, DM, DF, BM_PF_NAME256},
    {BM_DEF_SAVE, DF, PE, BM_PF_NONE},
    {BM_DEF_LIST, PE, DF, BM_PF_PATH256},
    {BM_DEF_SAVED, DF, DM, BM_PF_NONE},
    {BM_TPL_LOAD, CE, DF, BM_PF_TEXT},
    {BM_TPL_LOAD, CE, DM, BM_PF_NONE},
    {BM_TPL_LIST, DF, CE, BM_PF_PATH128},
    {BM_TPL_LOADED, DF, CE, BM_PF_NONE},
    {BM_TPL_SAVE, CE, DF, BM_PF_PATH},
    {BM_TPL_SAVED, DF, CE, BM_PF_NONE},
    {BM_WAIT_OPEN, DF | DM, DM, BM_PF_NONE},
    {BM_WAIT_CLOSE, DF | DM, DM, BM_PF_NONE},
    {BM_TPL_EDIT_ON, CE, DM, BM_PF_NONE},
    {BM_TPL_EDIT_OFF, CE, DM, BM_PF_NONE},
    {BM_DEF_LOADLIST, DF, CE | DM, BM_PF_PATH},
    {BM_ORDER_ON, DM, CE, BM_PF_NONE},
    {BM_ORDER_OFF, DM, CE, BM_PF_NONE},
    {BM_ORDER_OFF, CE, DM, BM_PF_NONE},
    {BM_ORDER_AREA, DM, CE, BM_PF_NONE},
    {BM_ORDER_AREA, CE, DM, BM_PF_NONE},
    {BM_ORDER_SCREEN, DM, CE, BM_PF_NONE},
    {BM_ORDER_SCREEN, CE, DM, BM_PF_NONE},
    {BM_ORDER_TOP, DM, CE, BM_PF_NONE},
    {BM_ORDER_TOP, CE, DM, BM_PF_NONE},
    {BM_ORDER_UP, DM, CE, BM_PF_NONE},
    {BM_ORDER_UP, CE, DM, BM_PF_NONE},
    {BM_ORDER_DOWN, DM, CE, BM_PF_NONE},
    {BM_ORDER_DOWN, CE, DM, BM_PF_NONE},
    {BM_ORDER_BOTTOM, DM, CE, BM_PF_NONE},
    {BM_ORDER_BOTTOM, CE, DM, BM_PF_NONE},
    {BM_SAVE_TEMP, DF, DM, BM_PF_TEXT_OPT},
    {BM_SAVE_TEMP, DM, CE, BM_PF_TEXT_OPT},
    {BM_PE_SHOWN, PE, DM, BM_PF_INT},
    {BM_CLOSE_CHILDREN, CE, PE, BM_PF_NONE},
    {BM_GROUP, DM, CE, BM_PF_NONE},
    {BM_GROUP, CE, DM, BM_PF_NONE},
    {BM_GROUP_EDIT_ON, DM, CE, BM_PF_NONE},
    {BM_GROUP_EDIT_OFF, DM, CE, BM_PF_NONE},
    {BM_GROUP_EDIT_OFF, CE, DM, BM_PF_NONE},
    {BM_GRID_SETTINGS, DF, DM, BM_PF_CONFIG},
    {BM_GRID_SETTINGS, CE, PE, BM_PF_CONFIG},
    {BM_PALETTES, CE, DM, BM_PF_TEXT},
    {BM_PRINT, DM, CE, BM_PF_NONE},
    {BM_PRINT_DONE, CE, DM, BM_PF_NONE},
    {BM_LABEL_NEW, PE, CE, BM_PF_INT},
    {BM_LABEL_NEW, CE, PE, BM_PF_TEXT},
    {BM_REDRAW, PE, PE, BM_PF_NONE},
    {BM_SHOW, DM, DF, BM_PF_BYTE},
    {BM_SHOW, DM | DF, PE, BM_PF_HIDE},
    {BM_SHOW, CE | PE, PE, BM_PF_BYTE},
    {BM_SHOW, DF, DF, BM_PF_BYTE},
    {BM_SHOW, BM_P_ALL, DM, BM_PF_ANY},
    {BM_CHILD_DEAD, DM | DF, DM, BM_PF_INT},
    {BM_CP_OPEN, CP, PE, BM_PF_INT},
    {BM_CP_OPEN, PE, CP, BM_PF_TEXT},
    {BM_CP_REDEFINE, CP, PE, BM_PF_TEXT},
    {BM_CP_REDEFINE, PE, CE, BM_PF_TEXT},
    {BM_LOG, BM_P_ALL, DM, BM_PF_TEXT},
    {-1, 0, 0, 0},
};

namespace {

// Storing by shifts gives the same bytes on a host of either byte order and needs no alignment of
// p: 259 becomes 03 01 00 00.
void put32(char *p, unsigned int v)
{
    unsigned char *u = (unsigned char *)p;
    u[0] = (unsigned char)v;
    u[1] = (unsigned char)(v >> 8);
    u[2] = (unsigned char)(v >> 16);
    u[3] = (unsigned char)(v >> 24);
}

// Bytes are read as unsigned char because a plain char may be signed, and a byte such as 0xF0
// would then spread ones over the higher bytes. Each is widened to unsigned before its shift, so
// the top byte never lands in a sign bit.
unsigned int get32(const char *p)
{
    const unsigned char *u = (const unsigned char *)p;
    return (unsigned int)u[0] | (unsigned int)u[1] << 8 | (unsigned int)u[2] << 16 |
           (unsigned int)u[3] << 24;
}

// Negative numbers survive the trip: -1 is sent as four 0xFF bytes and comes back as -1.
int geti(const char *p)
{
    return (int)get32(p);
}

/* Copy text into a fixed field of size bytes, cut to size - 1 and padded
   with NULs. */
void put_text(char *field, const char *text, int size)
{
    // Clearing the whole field first provides the closing NUL, since at most size - 1 bytes are
    // copied, and keeps stale memory out of the message. A NULL text leaves an empty field.
    memset(field, 0, (size_t)size);
    if (text)
        memcpy(field, text, strnlen(text, (size_t)size - 1));
}

/* A fixed text field that holds its NUL. */
bool text_ok(const char *field, int size)
{
    // The search stops at the end of the field, so this is the test to pass before a field is
    // handled as a C string.
    return memchr(field, '\0', (size_t)size) != NULL;
}

/* The length of a received text, or -1 when it has no NUL within len. */
int text_len(const char *data, int len)
{
    // This has to come before the cast below, where a negative len would turn into a huge size.
    if (!data || len <= 0)
        return -1;
    // Bytes after the first NUL are allowed and not counted: "ab", a NUL and two more bytes have
    // len 5 and give 2.
    const char *nul = (const char *)memchr(data, '\0', (size_t)len);
    return nul ? (int)(nul - data) : -1;
}

}  // namespace

// Finds the payload form for an id on a given route. With several bits set in from or to, one
// shared bit on each side is enough, and the earliest such row decides.
int pr_msg_form(int id, int from, int to)
{
    for (int i = 0; tb_bm_msg[i].id != -1; i++) {
        const BM_MSG_DEF &m = tb_bm_msg[i];
        if (m.id == id && (m.from & from) && (m.to & to))
            return m.form;
    }
    // No row permits this id between these two ends.
    return -1;
}

// Exact payload length of a form, or -1 when the form has no single length, as with free texts,
// BM_PF_PATH and BM_PF_HIDE. pr_msg_check compares against this, so a new fixed form needs its
// entry here as well as a case there.
int pr_msg_size(int form)
{
    switch (form) {
    case BM_PF_NONE: return 0;
    case BM_PF_INT: return 4;
    case BM_PF_BYTE: return 1;
    case BM_PF_PATH256: case BM_PF_ZERO256: case BM_PF_NAME256: return 256;
    case BM_PF_PATH128: return 128;
    case BM_PF_EDIT: return BM_EDIT_SIZE;
    case BM_PF_CONFIG: return BM_CONFIG_SIZE;
    case BM_PF_TENP: return BM_TENP_SIZE;
    case BM_PF_POINT: return BM_POINT_SIZE;
    case BM_PF_WIDTAB: return BM_WIDTAB_SIZE;
    default: return -1;
    }
}

/*
 * pr_msg_check --
 *      Whether a received payload (data NULL or len 0: none) has the shape
 *      of its form.  0 or -1.
 */
int pr_msg_check(int form, char *data, int len)
{
    bool none = !data || len <= 0;
    int size = pr_msg_size(form);
    switch (form) {
    case BM_PF_NONE:
        return none ? 0 : -1;
    case BM_PF_ANY:
        // Nothing is known about such a payload afterwards, so a receiver that reads it has to
        // check length and content itself.
        return 0;
    case BM_PF_TEXT_OPT:
        // The condition groups as (none || text_len(...) >= 0): an absent payload passes, but one
        // that is present must hold a NUL.
        return none || text_len(data, len) >= 0 ? 0 : -1;
    case BM_PF_TEXT:
        return text_len(data, len) >= 0 ? 0 : -1;
    case BM_PF_PATH_OPT:
        // Only the optional form may come without a payload; one that is present goes through the
        // same test as the other paths.
        if (none)
            return 0;
        /* fall through */
    case BM_PF_PATH: case BM_PF_PATH256: case BM_PF_PATH128: {
        // size is -1 for BM_PF_PATH and BM_PF_PATH_OPT, so only the 256- and 128-byte forms are
        // held to an exact length.
        if (size > 0 && len != size)
            return -1;
        // The copy is thrown away. Going through pr_msg_path applies the rule a receiver meets
        // when it fetches the path, including that the text and its NUL fit in BRVX_PATH_MAX
        // bytes.
        char buf[BRVX_PATH_MAX];
        return pr_msg_path(data, len, buf, sizeof buf);
    }
    case BM_PF_NAME256:
        // Unlike the path forms, a name isn't compared with the work directory; only its length
        // and its NUL are checked.
        return len == size && text_len(data, len) >= 0 ? 0 : -1;
    case BM_PF_ZERO256:
        if (len != size)
            return -1;
        for (int i = 0; i < len; i++)
            if (data[i])
                return -1;
        return 0;
    case BM_PF_HIDE:
        // The flag may come as one byte or as a 4-byte integer. pr_msg_byte reads either, because
        // the low byte comes first: 1 sent as an integer is 01 00 00 00 and reads as 1.
        return !none && (len == 1 || len == 4) ? 0 : -1;
    case BM_PF_INT: case BM_PF_BYTE: case BM_PF_WIDTAB:
        return !none && len == size ? 0 : -1;
    case BM_PF_EDIT: {
        // The record is unpacked into a local and dropped, so this check and the receiver's own
        // unpacking can't drift apart. The three record forms below work the same way.
        ST_EDIT e;
        return pr_edit_unpack(data, len, &e);
    }
    case BM_PF_CONFIG: {
        ST_CONFIG c;
        return pr_config_unpack(data, len, &c);
    }
    case BM_PF_TENP: {
        ST_TENP_MSG t;
        return pr_tenp_unpack(data, len, &t);
    }
    case BM_PF_POINT: {
        ST_MSG_POINT p;
        return pr_point_unpack(data, len, &p);
    }
    default:
        // A form without a case above is refused, so adding one to the table alone isn't enough.
        return -1;
    }
}

/* ------------------------------------------------------------------ */
/* Integers, bytes, texts and paths                                    */
/* ------------------------------------------------------------------ */

int pr_msg_int_pack(int value, char *buf)
{
    // buf needs room for 4 bytes. Like the other packers, this returns the number of bytes
    // written, which is the payload length to send.
    put32(buf, (unsigned int)value);
    return 4;
}

int pr_msg_int(char *data, int len, int *value)
{
    // The length must be exactly 4; a longer payload is refused, not cut. On failure *value keeps
    // its old content.
    if (!data || len != 4 || !value)
        return -1;
    *value = geti(data);
    return 0;
}

/* The first byte of a payload of at least one byte. */
int pr_msg_byte(char *data, int len, int *value)
{
    // Longer payloads are accepted and the rest ignored. The byte is taken as unsigned, so 0xFF
    // gives 255 and not -1.
    if (!data || len < 1 || !value)
        return -1;
    *value = (unsigned char)data[0];
    return 0;
}

/*
 * pr_msg_text --
 *      Copy a received text, which must end with a NUL within len and fit
 *      in size bytes, into buf.  0 or -1.
 */
int pr_msg_text(char *data, int len, char *buf, int size)
{
    int n = text_len(data, len);
    // A text that is too long is refused instead of shortened: with size 256, 255 characters pass
    // and 256 do not.
    if (n < 0 || !buf || n >= size)
        return -1;
    memcpy(buf, data, (size_t)n + 1);
    return 0;
}

/*
 * pr_msg_path --
 *      As pr_msg_text for a path, which must also lie inside the work
 *      directory (pr_work_path_chk).  0 or -1.
 */
int pr_msg_path(char *data, int len, char *buf, int size)
{
    int n = text_len(data, len);
    // pr_work_path_chk reads data as a C string, so it must stay behind the text_len test that
    // proves there is a NUL within len.
    if (n < 0 || !buf || n >= size || pr_work_path_chk(data) != 0)
        return -1;
    memcpy(buf, data, (size_t)n + 1);
    return 0;
}

/* A text in a fixed buffer of size bytes (128 or 256), cut to fit. */
int pr_msg_buf_pack(char *text, char *buf, int size)
{
    put_text(buf, text, size);
    // The full buffer size is sent however short the text is, as the fixed-size forms demand an
    // exact length.
    return size;
}

/* ------------------------------------------------------------------ */
/* Fixed records                                                       */
/* ------------------------------------------------------------------ */

int pr_edit_pack(ST_EDIT *edit, char *buf)
{
    // Layout: type at 0, mode at 4, label from 8 to 127, so buf needs 128 bytes. A label over 119
    // characters is cut.
    put32(buf, (unsigned int)edit->type);
    put32(buf + 4, (unsigned int)edit->mode);
    put_text(buf + 8, edit->label, 120);
    return BM_EDIT_SIZE;
}

int pr_edit_unpack(char *data, int len, ST_EDIT *edit)
{
    // The length test has to precede text_ok, which reads up to byte 127 of data. Nothing is
    // stored in edit unless all tests pass.
    if (!data || len != BM_EDIT_SIZE || !edit || !text_ok(data + 8, 120))
        return -1;
    edit->type = geti(data);
    edit->mode = geti(data + 4);
    memcpy(edit->label, data + 8, 120);
    return 0;
}

/* The colour pointer travels as a presence word (1 set, 0 unset). */
int pr_config_pack(ST_CONFIG *config, char *buf)
{
    put32(buf, (unsigned int)config->mode);
    put32(buf + 4, (unsigned int)config->type);
    put32(buf + 8, (unsigned int)config->x);
    put32(buf + 12, (unsigned int)config->y);
    put32(buf + 16, (unsigned int)config->w);
    put32(buf + 20, (unsigned int)config->h);
    // An address means nothing in another process, so only whether c was set is sent; the colour
    // text itself goes in the field at 32.
    put32(buf + 24, config->c ? 1u : 0u);
    put32(buf + 28, (unsigned int)config->info);
    put_text(buf + 32, config->color, 64);
    return BM_CONFIG_SIZE;
}

int pr_config_unpack(char *data, int len, ST_CONFIG *config)
{
    if (!data || len != BM_CONFIG_SIZE || !config || !text_ok(data + 32, 64))
        return -1;
    config->mode = geti(data);
    config->type = geti(data + 4);
    config->x = geti(data + 8);
    config->y = geti(data + 12);
    config->w = geti(data + 16);
    config->h = geti(data + 20);
    config->info = geti(data + 28);
    memcpy(config->color, data + 32, 64);
    // c points into this very record, so a structure copy would still refer to the original's
    // color; set c again after copying.
    config->c = config->color;
    return 0;
}

int pr_tenp_pack(ST_TENP_MSG *tenp, char *buf)
{
    // Two fields of 128 bytes, the second starting at 128. Each name keeps at most 127 characters.
    put_text(buf, tenp->name1, 128);
    put_text(buf + 128, tenp->name2, 128);
    return BM_TENP_SIZE;
}

int pr_tenp_unpack(char *data, int len, ST_TENP_MSG *tenp)
{
    // Each half is tested for its own NUL; one in the second half wouldn't stop a read of name1
    // from running past its field.
    if (!data || len != BM_TENP_SIZE || !tenp || !text_ok(data, 128) || !text_ok(data + 128, 128))
        return -1;
    memcpy(tenp->name1, data, 128);
    memcpy(tenp->name2, data + 128, 128);
    return 0;
}

int pr_point_pack(ST_MSG_POINT *point, char *buf)
{
    // Layout: no at 0, label from 4 to 123, 124 bytes in all.
    put32(buf, (unsigned int)point->no);
    put_text(buf + 4, point->label, 120);
    return BM_POINT_SIZE;
}

int pr_point_unpack(char *data, int len, ST_MSG_POINT *point)
{
    if (!data || len != BM_POINT_SIZE || !point || !text_ok(data + 4, 120))
        return -1;
    point->no = geti(data);
    memcpy(point->label, data + 4, 120);
    return 0;
}

/* Window ids are X resource ids, which fit in 32 bits. */
int pr_widtab_pack(Window *table, char *buf)
{
    // table must have 32 entries. Window can be wider than 4 bytes, so the array can't be copied
    // as it stands; entry 5 goes to byte 20, and the whole takes 128 bytes.
    for (int i = 0; i < 32; i++)
        put32(buf + 4 * i, (unsigned int)table[i]);
    return BM_WIDTAB_SIZE;
}

int pr_widtab_unpack(char *data, int len, Window *table)
{
    if (!data || len != BM_WIDTAB_SIZE || !table)
        return -1;
    // get32 is used and not geti: an id with its top bit set would otherwise be sign-extended
    // where Window is 64 bits wide.
    for (int i = 0; i < 32; i++)
        table[i] = (Window)get32(data + 4 * i);
    return 0;
}

/*
 * pr_msg_recv_trace --
 *      Trace a received message under RECV as "<who> Recve <id> <payload>"
 *      (the payload up to its length or first NUL; "NULL" without one)
 *      and give its payload length, read from the current ClientMessage
 *      (0 without data).
 */
int pr_msg_recv_trace(const char *who, int id, char *data)
{
    // The length comes from the toolkit's current event, not from data, so call this while the
    // message being traced is still that event.
    int len = data ? (int)TKevdata()->xclient.data.l[2] : 0;
    if (data) {
        // The payload may lack a NUL, so the text is bounded by the length before it goes to %s; a
        // negative length counts as 0.
        std::string shown(data, strnlen(data, (size_t)(len > 0 ? len : 0)));
        DEBUGP((char *)"RECV", "%s Recve %d %s\n", who, id, shown.c_str());
    } else {
        DEBUGP((char *)"RECV", "%s Recve %d %s\n", who, id, "NULL");
    }
    return len;
}
