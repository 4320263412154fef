/*
 * payload.h - one builder message payload in unpacked form, shared by the
 * message tests and the peer program: packing it with the library,
 * unpacking it, comparing two field by field and printing it as one line.
 * Plain C, so that the peer is a C program of the builder's kind.
 */
#ifndef BREVIX_TESTS_PAYLOAD_H
#define BREVIX_TESTS_PAYLOAD_H

#include "gui000.h"
#include "gui090.h"

#include <stdio.h>
#include <string.h>

/* The form decides which of the other members count, and none overrides them all. The members are
   separate rather than a union, so those of other forms simply stay unused. */
typedef struct PL {
    int form;
    int none;               /* no payload */
    int ival;               /* INT, BYTE, HIDE */
    char text[256];         /* texts, paths and the fixed text buffers */
    ST_EDIT edit;
    ST_CONFIG config;
    ST_TENP_MSG tenp;
    ST_MSG_POINT point;
    Window tab[32];
    /* Not terminated text: only the first rawlen bytes count, and they may include zeros. */
    char raw[300];          /* ANY and ZERO256: the bytes as they came */
    int rawlen;
} PL;

/* Forms whose payload may be left out. */
static inline int pl_optional(int form)
{
    return form == BM_PF_TEXT_OPT || form == BM_PF_PATH_OPT || form == BM_PF_NONE;
}

/* The fixed text-buffer size of a form, 0 for a plain text. */
static inline int pl_buffer(int form)
{
    /* The size is that of the whole buffer in the message, however short the text in it is. */
    switch (form) {
    case BM_PF_PATH256: case BM_PF_NAME256: return 256;
    case BM_PF_PATH128: return 128;
    default: return 0;
    }
}

static inline int pl_is_text(int form)
{
    return form == BM_PF_TEXT || form == BM_PF_TEXT_OPT || form == BM_PF_PATH ||
           form == BM_PF_PATH_OPT || pl_buffer(form) > 0;
}

/* Pack into buf (300 bytes); the length, 0 for none. */
static inline int pl_pack(const PL *pl, char *buf)
{
    /* A return of 0 stands for no payload at all. An empty text is different: it is packed as its
       terminator alone and has length 1. */
    if (pl->none || pl->form == BM_PF_NONE)
        return 0;
    switch (pl->form) {
    case BM_PF_INT: return pr_msg_int_pack(pl->ival, buf);
    /* One byte goes out, so a larger ival loses its upper bits: 300 (0x12c) is sent as 0x2c, which
       is 44. */
    case BM_PF_BYTE: buf[0] = (char)pl->ival; return 1;
    case BM_PF_HIDE: return pr_msg_int_pack(pl->ival, buf);
    /* The casts only drop const, because the library's pack functions take plain pointers. */
    case BM_PF_EDIT: return pr_edit_pack((ST_EDIT *)&pl->edit, buf);
    case BM_PF_CONFIG: return pr_config_pack((ST_CONFIG *)&pl->config, buf);
    case BM_PF_TENP: return pr_tenp_pack((ST_TENP_MSG *)&pl->tenp, buf);
    case BM_PF_POINT: return pr_point_pack((ST_MSG_POINT *)&pl->point, buf);
    case BM_PF_WIDTAB: return pr_widtab_pack((Window *)pl->tab, buf);
    case BM_PF_ANY: case BM_PF_ZERO256:
        /* The caller must keep rawlen between 0 and 300; it is not checked here. With 0 the result
           is the same as for none. */
        memcpy(buf, pl->raw, (size_t)pl->rawlen);
        return pl->rawlen;
    default:
        if (pl_buffer(pl->form))
            return pr_msg_buf_pack((char *)pl->text, buf, pl_buffer(pl->form));
        /* The terminator is part of the payload, hence the 1 added to the length. */
        strcpy(buf, pl->text);
        return (int)strlen(buf) + 1;
    }
}

/* Unpack a received payload of a form with the library: 0, or -1 when
   the library refuses it. */
static inline int pl_unpack(int form, char *data, int len, PL *pl)
{
    /* Clearing everything first leaves the members the form does not use at zero, and text is an
       empty string even when the payload is refused. */
    memset(pl, 0, sizeof *pl);
    pl->form = form;
    /* A missing payload is recorded in none whatever the answer is. It is accepted for the
       optional forms and for ANY, and refused for the rest. */
    if (!data || len <= 0) {
        pl->none = 1;
        return pl_optional(form) || form == BM_PF_ANY ? 0 : -1;
    }
    /* The general check of form and length comes before any unpacker, so those see only payloads
       that have passed it. */
    if (pr_msg_check(form, data, len) != 0)
        return -1;
    switch (form) {
    case BM_PF_INT: return pr_msg_int(data, len, &pl->ival);
    case BM_PF_BYTE: case BM_PF_HIDE: return pr_msg_byte(data, len, &pl->ival);
    case BM_PF_EDIT: return pr_edit_unpack(data, len, &pl->edit);
    case BM_PF_CONFIG: return pr_config_unpack(data, len, &pl->config);
    case BM_PF_TENP: return pr_tenp_unpack(data, len, &pl->tenp);
    case BM_PF_POINT: return pr_point_unpack(data, len, &pl->point);
    case BM_PF_WIDTAB: return pr_widtab_unpack(data, len, pl->tab);
    case BM_PF_ANY: case BM_PF_ZERO256:
        /* ANY has no fixed size, so the length is compared with the room in raw before copying. */
        if (len > (int)sizeof pl->raw)
            return -1;
        memcpy(pl->raw, data, (size_t)len);
        pl->rawlen = len;
        return 0;
    case BM_PF_PATH: case BM_PF_PATH_OPT: case BM_PF_PATH256: case BM_PF_PATH128:
        /* The fixed path buffers take the same path check as plain paths, while NAME256 goes to
           the default branch and is read as ordinary text. */
        return pr_msg_path(data, len, pl->text, sizeof pl->text);
    case BM_PF_NONE:
        return -1;
    default:
        return pr_msg_text(data, len, pl->text, sizeof pl->text);
    }
}

/* Field-by-field equality. */
static inline int pl_equal(const PL *a, const PL *b)
{
    int i;
    /* The none flags must agree before any content is compared; when both are set, the members are
       not looked at. */
    if (a->form != b->form || a->none != b->none)
        return 0;
    if (a->none)
        return 1;
    switch (a->form) {
    case BM_PF_INT: case BM_PF_BYTE: case BM_PF_HIDE: return a->ival == b->ival;
    case BM_PF_EDIT:
        return a->edit.type == b->edit.type && a->edit.mode == b->edit.mode &&
               strcmp(a->edit.label, b->edit.label) == 0;
    case BM_PF_CONFIG:
        /* Not symmetric: b must be the unpacked side, since its c has to point at its own color
           buffer. A PL copied by assignment would fail here, because c would still point into the
           source. */
        return a->config.mode == b->config.mode && a->config.type == b->config.type &&
               a->config.x == b->config.x && a->config.y == b->config.y &&
               a->config.w == b->config.w && a->config.h == b->config.h &&
               a->config.info == b->config.info && strcmp(a->config.color, b->config.color) == 0 &&
               b->config.c == b->config.color;
    case BM_PF_TENP:
        return strcmp(a->tenp.name1, b->tenp.name1) == 0 && strcmp(a->tenp.name2, b->tenp.name2) == 0;
    case BM_PF_POINT:
        return a->point.no == b->point.no && strcmp(a->point.label, b->point.label) == 0;
    case BM_PF_WIDTAB:
        for (i = 0; i < 32; i++)
            if (a->tab[i] != b->tab[i])
                return 0;
        return 1;
    case BM_PF_ANY: case BM_PF_ZERO256:
        return a->rawlen == b->rawlen && memcmp(a->raw, b->raw, (size_t)a->rawlen) == 0;
    default:
        return strcmp(a->text, b->text) == 0;
    }
}

/* One line describing the payload (no newline). */
static inline void pl_dump(const PL *pl, char *out, size_t size)
{
    /* Counts the length the full text would have, which can exceed size because snprintf returns
       the untruncated length. The test in PL_PUT then skips further output and keeps size - n from
       wrapping around. For example, with size 16, a first part of 9 and a second of 20 make n 29,
       and the line stays cut but terminated. */
    size_t n = 0;
    int i;
#define PL_PUT(...) \
    do { \
        if (n < size) \
            n += (size_t)snprintf(out + n, size - n, __VA_ARGS__); \
    } while (0)
    /* Needs a size of at least 1. */
    out[0] = '\0';
    PL_PUT("form %d: ", pl->form);
    if (pl->none) {
        PL_PUT("none");
        return;
    }
    switch (pl->form) {
    case BM_PF_INT: case BM_PF_BYTE: case BM_PF_HIDE: PL_PUT("%d", pl->ival); break;
    case BM_PF_EDIT: PL_PUT("type %d mode %d label '%s'", pl->edit.type, pl->edit.mode, pl->edit.label); break;
    case BM_PF_CONFIG:
        /* The trailing "own" tells whether c points into this very payload, so two dumps can be
           compared without printing an address. */
        PL_PUT("mode %d type %d at %d,%d every %dx%d info %d color '%s'%s", pl->config.mode,
               pl->config.type, pl->config.x, pl->config.y, pl->config.w, pl->config.h,
               pl->config.info, pl->config.color, pl->config.c == pl->config.color ? " own" : "");
        break;
    case BM_PF_TENP: PL_PUT("'%s' -> '%s'", pl->tenp.name1, pl->tenp.name2); break;
    case BM_PF_POINT: PL_PUT("point %d of '%s'", pl->point.no, pl->point.label); break;
    case BM_PF_WIDTAB:
        for (i = 0; i < 32; i++)
            PL_PUT("%s%lx", i ? " " : "", (unsigned long)pl->tab[i]);
        break;
    case BM_PF_ANY: case BM_PF_ZERO256:
        PL_PUT("%d bytes", pl->rawlen);
        /* Shows at most the first eight bytes; the count before them gives the true length. */
        for (i = 0; i < pl->rawlen && i < 8; i++)
            PL_PUT(" %02x", (unsigned char)pl->raw[i]);
        break;
    default:
        PL_PUT("'");
        for (i = 0; pl->text[i]; i++) {
            /* Without the unsigned type, bytes from 0x80 up could be negative, and would then
               print as long sign-extended numbers. */
            unsigned char c = (unsigned char)pl->text[i];
            /* Escaping control and non-ASCII bytes keeps the dump on one line: a newline in the
               text appears as \x0a. */
            if (c < 0x20 || c >= 0x7f)
                PL_PUT("\\x%02x", c);
            else
                PL_PUT("%c", c);
        }
        PL_PUT("'");
        break;
    }
#undef PL_PUT
}

#endif
