/*
 * dfsave.h - what designfile's save modules share among themselves: the
 * open outputs of a save, its failure state and the C generator's entry.
 * Not part of designfile's interface.
 */
#ifndef BREVIX_DFSAVE_H
#define BREVIX_DFSAVE_H

#include <stdio.h>
#include "designfile.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The outputs of the running save: the design (or definition, or
   template) file, the header, and the five pieces of the source (private
   files of the work directory).  NULL when not open. */
extern FILE *fp_gui_file, *fp_hed_file, *fp_top_file, *fp_tmp_file, *fp_inc_file,
    *fp_label_file, *fp_tree_file;

/* Whether the block output is open. */
int df_out_ok(void);
/* The save's status so far: 0, or 999 once it has failed. */
int df_save_status(void);
/* Fail the save with a reason (printf-like); the first reason is kept. */
void df_save_fail(const char *fmt, ...);
/* Refuse the source pair (the design file is still written): the object
   and the name that is not usable; the first refusal is kept. */
void df_source_refuse(const char *object, const char *name, const char *why);

/* Tell the user (error panel, and df_error_text when set). */
void df_error(const char *msg);
/* The last save's failure and source refusal ("" when none). */
const char *df_save_reason(void);
const char *df_source_reason(void);

/* The window's record of the last design load. */
const char *df_window_record(void);

/* Write the block of kind k from the work area under label. */
void df_block_write(FILE *fp, const DF_KIND *k, const char *label);
/* Whether a string-form value t can be written and read back: no double
   quote, no control byte, no final backslash. */
int df_string_ok(const char *t);
/* Write the C pieces of the object of kind code now in the work area. */
void df_csource(int code, const char *label);
/* Start and end a save's C state (callback and include sets). */
void df_csource_begin(void);
void df_csource_end(void);
/* Write what the source keeps for its end (the group arrays) to .tmp. */
void df_csource_flush(void);

#ifdef __cplusplus
}
#endif

#endif /* BREVIX_DFSAVE_H */
