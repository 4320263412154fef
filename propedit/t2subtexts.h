/*
 * t2subtexts.h - the texts of the second-form table's cell sub-panels
 * (t2subtexts.cpp).
 */
#ifndef BREVIX_PROPEDIT_T2SUBTEXTS_H
#define BREVIX_PROPEDIT_T2SUBTEXTS_H

/* Declares writable character arrays that are defined once in a source file, so the including
   files share the same storage. The bounds are left open, so sizeof cannot be applied here and
   lengths must come from the contents. */
extern char kT2sVRuleType[];
extern char kT2sHRuleType[];
extern char kT2sVRuleWidth[];
extern char kT2sHRuleWidth[];
extern char kT2sDecoLabel[];
extern char kT2sLineType[];
extern char kT2sLineWidth[];
extern char kT2sCurRow[];
extern char kT2sCurCol[];
extern char kT2sInsMenu[];
extern char kT2sNoChange[];
extern char kT2sNextMenu[];
extern char kT2sNextRow[];
extern char kT2sNextCol[];
extern char kT2sPrevRow[];
extern char kT2sPrevCol[];
extern char kT2sAbsolute[];
extern char kT2sRelative[];
extern char kT2sNoNext[];
extern char kT2sRefInput[];
extern char kT2sRefCalc[];
extern char kT2sRefShow[];

#endif
