/*
 * guilib.h - the builder common library's internal header.
 *
 * Every module of the library includes this instead of gui000.h; helpers
 * shared between modules that are not part of the library's interface
 * live in namespace gl.
 */
#ifndef BREVIX_GUILIB_H
#define BREVIX_GUILIB_H

#include "gui000.h"
#include "gui090.h"

namespace gl {

/* The first display the toolkit has open, or NULL. */
Ktroot *first_root();

/* Show msg in the error panel on the first open display, if there is
   one; for refusals found where no panel is at hand. */
void report(const char *msg);

/* "指定ファイルは取り扱いできません。" in EUC-JP. */
extern char kFileRefused[];

}  // namespace gl

#endif
