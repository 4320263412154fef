/*
 * recio.h - the byte-level codec of the object record files, shared by the
 * record modules of the library.
 *
 * A toolkit record is described by its members in declared order (a
 * Layout); packing writes each member as it lies in the file (4 bytes,
 * 8 for a double, pointers as presence words) and unpacking does the
 * reverse, leaving every pointer member NULL for the reader to restore.
 * The common writing procedure works on the file's own bytes, so that a
 * rewrite keeps every byte of the old record that the writer does not
 * set.
 */
#ifndef BREVIX_RECIO_H
#define BREVIX_RECIO_H

#include "guilib.h"
#include "gui010.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace gl {

/* How a member lies in the file. */
enum Kind : unsigned char {
    K_INT,      /* int: 4 bytes */
    K_WORD,     /* pointer, function pointer or XID: a presence word */
    K_LONG,     /* long holding a number: its low 4 bytes, sign-extended back */
    K_FLOAT,    /* 4-byte IEEE */
    K_DOUBLE,   /* 8-byte IEEE */
};

struct Field {
    unsigned short off;     /* offset in the host record */
    Kind kind;
};

template <typename T> constexpr Kind kind_of()
{
    if constexpr (std::is_same_v<T, int>)
        return K_INT;
    else if constexpr (std::is_same_v<T, long>)
        return K_LONG;
    else if constexpr (std::is_same_v<T, float>)
        return K_FLOAT;
    else if constexpr (std::is_same_v<T, double>)
        return K_DOUBLE;
    else {
        static_assert(std::is_pointer_v<T> || std::is_same_v<T, unsigned long>,
                      "member kind without a file form");
        return K_WORD;
    }
}

#define GL_F(T, m) gl::Field{(unsigned short)offsetof(T, m), gl::kind_of<decltype(((T *)0)->m)>()}
#define GL_HED(T) GL_F(T, hed.type), GL_F(T, hed.id), GL_F(T, hed.flag)

struct Layout {
    const Field *f;
    int n;
    /* bytes in the file */
    int size() const;
    /* file offset, from the record's start, of the member at host offset
       off; -1 when the layout has no such member */
    int at(size_t off) const;
};

template <size_t N> Layout layout_of(const Field (&a)[N]) { return Layout{a, (int)N}; }

/* The layouts of the embedded toolkit records. */
extern const Layout L_PANEL, L_TEXT, L_LINE, L_KEI, L_RECT, L_ARC, L_POLY, L_IMAG, L_BOXC,
    L_BUTN, L_INPUT, L_SBAR, L_POIT, L_MOVE, L_MENU, L_BARG, L_ITEXT, L_RAST, L_CANV, L_NRECT,
    L_NARC, L_NPOLY, L_TABLE, L_IDATA, L_NTEXT, L_DATA2, L_LIST, L_TABLE2, L_DTSET, L_DATA3,
    L_NMENU, L_MPANE;

/* Little-endian words. */
void put32(unsigned char *p, uint32_t v);
uint32_t get32(const unsigned char *p);
inline int geti(const unsigned char *p) { return (int)get32(p); }

void pack(const void *obj, const Layout &l, unsigned char *dst);
void unpack(void *obj, const Layout &l, const unsigned char *src);

/* Length of the longest prefix of s that fits a field of size bytes with
   its NUL without splitting a two-byte character. */
size_t text_fit(const char *s, size_t size);
/* Copy s into the field, cut to fit, NUL-terminated, the rest zeroed. */
void put_text(unsigned char *field, size_t size, const char *s);
/* Whether the field holds a NUL. */
bool has_nul(const unsigned char *field, size_t size);
/* Copy a field into a host text array, cut at size - 1 when it has no
   NUL. */
void get_text(char *dst, const unsigned char *field, size_t size);

/* A record in the making: the file's bytes of the record and its tail. */
struct Rec {
    std::vector<unsigned char> b;
    std::vector<unsigned char> tail;
    unsigned char *p(int off) { return b.data() + off; }
    void i(int off, int v) { put32(p(off), (uint32_t)v); }
    void s(int off, int size, const char *t) { put_text(p(off), (size_t)size, t); }
    /* a text field from a source that may be absent (kept when absent) */
    void opt(int off, int size, const char *t)
    {
        if (t)
            s(off, size, t);
    }
    void word(int off, bool present) { i(off, present ? 1 : 0); }
    void add(const void *data, size_t n);
    void add_int(int v);
};

/* Start a record of kind code and size bytes: its bytes are those of the
   record now in the file (zero where the file has none), the stream
   rewound; type and label set. */
void begin(FILE *fp, Rec &r, int code, int size, const char *label);
/* Write the record and its tail from the start of the stream: 0, or 999
   when anything failed to reach the file. */
int finish(FILE *fp, Rec &r);

/* Reading: the file's bytes of one record. */
struct In {
    FILE *fp;
    std::vector<unsigned char> b;
    long left;      /* bytes of the file after the record */
    long long spent = 0;    /* bytes of the areas made so far */
    const unsigned char *p(int off) const { return b.data() + off; }
    int i(int off) const { return geti(p(off)); }
    bool word(int off) const { return get32(p(off)) != 0; }
    void s(char *dst, int off, int size) const { get_text(dst, p(off), (size_t)size); }
    /* read n bytes of the tail into dst; false when fewer arrive */
    bool read(void *dst, long long n);
    /* a zero-filled area of n bytes from pr_malloc (NULL for n <= 0):
       0, or 999 when the areas of this record would pass BRVX_AREA_MAX
       or no memory is left */
    int area(char **p, long long n, const char *msg);
};

/* Rewind and read one record of size bytes; false when the file is
   shorter, or when check_label and the label at offset 8 has no NUL. */
bool load(FILE *fp, In &in, int size, bool check_label = true);

/* Type, flag and label of a record's common head, from the file's bytes. */
inline void head(ST_FIL *h, const In &in)
{
    h->type = in.i(0);
    h->flag = in.i(4);
    in.s(h->label, 8, 120);
}

/* Presence word of member off of an embedded record at file offset base. */
inline bool has(const In &in, int base, const Layout &l, size_t off)
{
    return in.word(base + l.at(off));
}

/* Set the presence word of member off of an embedded record at file
   offset base. */
inline void set_word(Rec &r, int base, const Layout &l, size_t off, bool present)
{
    r.word(base + l.at(off), present);
}

/* *ptr becomes the registry's copy of the colour field when present, else
   NULL. */
void colour(char **ptr, char *field, bool present);

/* Aim a callback, identifier or text member at a text of the record
   (the builder keeps the names of callbacks and identifiers in them). */
template <typename F> void aim(F &slot, char *text)
{
    static_assert(sizeof(F) == sizeof(char *), "member is not a word");
    memcpy(&slot, &text, sizeof slot);
}

}  // namespace gl

#endif
