/*
 * shapetexts.h - the texts of the line, polygon, ruled-line, image,
 * raster, box-cursor and new-style shape panels (shapetexts.cpp).
 */
#ifndef BREVIX_PE_SHAPETEXTS_H
#define BREVIX_PE_SHAPETEXTS_H
/* These are arrays of unknown bound, so sizeof cannot be applied to them here. Each definition
   must be an array too: a char pointer defined under the same name could still link, and its
   address bytes would then be read as text. */
extern char kLnMode[];
extern char kLnFunc[];
extern char kLnKind[];
extern char kLnWidth[];
extern char kLnCount[];
extern char kLnData[];
extern char kLnCont[];
extern char kLnSingle[];
extern char kLnGraph[];
extern char kFnClear[];
extern char kFnAnd[];
extern char kFnCopy[];
extern char kFnXor[];
extern char kFnOr[];
extern char kFnSet[];
extern char kDashSolid[];
extern char kDashDash[];
extern char kDashDot[];
extern char kDashChain[];
extern char kDashChain2[];
extern char kShowColour[];
extern char kBackColour2[];
/* The elements are not const, so a name fits a char * field or parameter without a cast, as
   kListTitle does in store.cpp. Writing through such a pointer changes the one shared copy. */
extern char kMsgOdd[];
extern char kMsgFlag[];
extern char kMsgTile[];
extern char kMsgKeiCount[];
extern char kEdConfirm[];
extern char kEdCancel[];
extern char kHeadX[];
extern char kHeadY[];
extern char kHeadFlag[];
extern char kPolyMode[];
extern char kKeiMode[];
extern char kKeiLen[];
extern char kKeiGap[];
extern char kKeiGapList[];
extern char kKeiCount[];
extern char kKeiHoriz[];
extern char kKeiVert[];
extern char kKeiLines[];
extern char kKeiGapHead[];
extern char kKeiPos[];
extern char kImgName[];
extern char kImgMode[];
extern char kImgColour[];
extern char kImgFile[];
extern char kImgMemory[];
extern char kRastName[];
extern char kRastNoBar[];
extern char kRastBar[];
extern char kBoxcType[];
extern char kBoxcFrame[];
extern char kBoxcFill[];
extern char kBoxcCircle[];
/* An array's address is a constant initializer, so static tables can point here whatever order the
   source files are initialized in. */
extern char kNsFrameWidth[];
extern char kNsDash[];
extern char kNsFmode[];
extern char kNsUserTile[];
extern char kNsFixedTile[];
extern char kNsPmode[];
extern char kNsFillType[];
extern char kNsRound[];
extern char kNsPie[];
extern char kNsNormal[];
extern char kNsReverse[];
extern char kNsFore[];
extern char kNsFrameFore[];
extern char kNsFrameBack[];
extern char kNsFillFore[];
extern char kNsFillBack[];
#endif
