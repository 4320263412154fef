/*
 * ptexts.h - the texts of ptexts.cpp.
 */
#ifndef BREVIX_PE_PTEXTS_H
#define BREVIX_PE_PTEXTS_H
/* These arrays are declared without sizes, so code that includes this header can use their
   addresses but cannot apply sizeof to them. */
extern char kMaskLeft[];
extern char kMaskMiddle[];
extern char kMaskRight[];
extern char kMaskAllOn[];
extern char kMaskAllOff[];
extern char kValid[];
extern char kInvalid[];
extern char kMouseAllOff[];
extern char kMouseAllOn[];
extern char kMouseLeft[];
extern char kMouseMiddle[];
extern char kMouseRight[];
extern char kMouseOn[];
#endif
