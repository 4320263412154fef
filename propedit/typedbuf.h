/*
 * typedbuf.h - the typed content buffers of the data-field panels
 * (typedbuf.cpp).
 *
 * One buffer per data-type family: int, short, float, double and the
 * three character buffers of types 6, 7 and 8 (the character modes of
 * the second form use the text buffer).  A panel's content field is
 * aimed at the buffer of the current type; the buffers of the other
 * families keep their contents, so that switching types and back finds
 * what was typed.  The character buffers hold at least what the record
 * format stores for the field's columns and lines (2 x columns x lines +
 * 2 bytes), computed in 64 bits and refused past the record library's
 * area limit.  The record's data area is made from the buffer of the
 * current type at the record format's size (pr_idata_size).
 */
#ifndef BREVIX_PE_TYPEDBUF_H
#define BREVIX_PE_TYPEDBUF_H

enum {
    PE_FAM_INT, PE_FAM_SHORT, PE_FAM_FLOAT, PE_FAM_DOUBLE,
    PE_FAM_NUM, PE_FAM_ANK, PE_FAM_TXT, PE_FAM_NONE
};

/* The smallest character buffer: a 255-column field of two-byte text. */
#define PE_TYPED_MIN 512

typedef struct PE_TYPED {
    int    ival;
    short  sval;
    float  fval;
    double dval;
    char  *chars[3];    /* types 6, 7, 8 */
    int    size[3];     /* bytes of each */
} PE_TYPED;

/* The family of a type code (character modes of the second form: text). */
int pe_typed_family(int type);
/* The data-type buttons of the panels that set a data field's type: a
   format button (10 to 12 the three integer formats, 13 to 15 the three
   real ones, 16 to 18 the character types 6 to 8) and a storage choice
   (integers: 0 int, 1 unsigned int, 2 short, 3 unsigned short; reals:
   0 float, 1 double; the character types have none).  The type of a
   format and a storage choice (the character types take any storage).
   Results: the type 0 to 20, or -1 when the two give none. */
int pe_typed_of_buttons(int fmt, int storage);
/* The format button and the storage choice of type t: format 0 and
   storage -1 for a type outside 0 to 20, storage -1 for the character
   types. */
void pe_typed_buttons(int t, int *fmt, int *storage);
/* Bytes a character buffer needs for c columns and lines lines, in 64
   bits: 2 x c x lines + 2; 0 for the numeric types. */
long long pe_typed_need(int type, long long c, long long lines);
/* Make the buffer of type hold c columns of lines lines (its text kept).
   Results: 0, or -1 when that passes the record library's area (nothing
   allocated) or memory ran out. */
int pe_typed_room(PE_TYPED *t, int type, long long c, long long lines);
/* The buffer of a type (the content field's data pointer). */
int *pe_typed_ptr(PE_TYPED *t, int type);
/* Load the buffer of type from a record's data area (NULL: 0 or empty);
   the other buffers keep their contents.  Results: 0, or -1 when memory
   ran out (the buffer is then left empty). */
int pe_typed_load(PE_TYPED *t, int type, const int *data);
/* The record's data area for the current type: a zero-filled area of
   pr_idata_size(type, c, lines, buffer of type) bytes holding the
   buffer's value or text (cut to the area).  *data is NULL for a type
   without data.  Results: 0, or 999 when it could not be allocated. */
int pe_typed_make(PE_TYPED *t, int type, int c, int lines, int **data);

#endif
