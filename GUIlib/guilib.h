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

#include <string>
#include <sys/types.h>

namespace gl {

/* The first display the toolkit has open, or NULL. */
Ktroot *first_root();

/* Show msg in the error panel on the first open display, if there is
   one; for refusals found where no panel is at hand. */
void report(const char *msg);

/* "指定ファイルは取り扱いできません。" in EUC-JP. */
extern char kFileRefused[];

/* Files of the work directory (workdir.cpp).  work_path: whether path
   lies in a work directory (relative, first component ".F_...").
   open_file: open(2), in a work directory following no link and making
   missing directories for O_CREAT.  open_parent: the directory holding
   path's last component, opened (made when make), the component in
   *leaf.  make_temp: a new file "<leaf>.XXXXXX" in dirfd, mode 0600.
   unlink_file: unlink(2), in a work directory following no link. */
bool work_path(const char *path);
int open_file(const char *path, int flags, mode_t mode);
int open_parent(const char *path, bool make, std::string *leaf);
int make_temp(int dirfd, const std::string &leaf, std::string *tmp_leaf);
int unlink_file(const char *path);

}  // namespace gl

#endif
