/*
 * texts.h - propedit's Japanese texts (texts.cpp).
 */
#ifndef BREVIX_PE_TEXTS_H
#define BREVIX_PE_TEXTS_H
/* Shares propedit's messages, button captions and field labels by address, so that static row
   tables can name them as initializers. The bounds are left open, so sizeof won't compile on these
   names in a file that sees just the declarations. The arrays are writable, so a change made
   through one pointer shows wherever that text is used. */
extern char kMsgLabel[];
extern char kMsgCall[];
extern char kMsgAnk[];
extern char kMsgDefault[];
extern char kMsgTaken[];
extern char kMsgNoChange[];
extern char kMsgNoSelect[];
extern char kMsgNoCancel[];
extern char kMsgNoDelete[];
extern char kMsgNoWindowDelete[];
extern char kBtnDelete[];
extern char kBtnCancel[];
extern char kBtnRegister[];
/* The text panel's size_check refuses the columns field with this when columns * lines * 2 + 1
   exceeds BRVX_AREA_MAX; 100 by 50 needs 10001 bytes. */
extern char bf_error_msg1[];
extern char bf_error_msg2[];
extern char bf_error_msg4[];
extern char bf_error_msg5[];
extern char bf_error_msg6[];
extern char bf_error_msg7[];
extern char bf_error_msg8[];
extern char bf_error_msg9[];
extern char kErr0004[];
extern char kErr0005[];
extern char kErr0006[];
extern char kErr0100[];
extern char kErr0101[];
extern char kErr0300[];
extern char kErr1000[];
extern char kErr1500[];
extern char kErr1d00[];
extern char kErr1f01[];
extern char kErr0b01[];
extern char kRectMode[];
extern char kFrameWidth[];
extern char kPosX[];
extern char kPosY[];
extern char kWidth[];
extern char kHeight[];
extern char kRectColour[];
extern char kLabelName[];
extern char kFill[];
extern char kFrame[];
extern char kFrameFill[];
extern char kShadowFill[];
extern char kUpButton[];
extern char kDownButton[];
extern char kArcMode[];
extern char kFillType[];
extern char kColourSel[];
extern char kStartAngle[];
extern char kAngle[];
extern char kChord[];
extern char kPie[];
extern char kFillColour[];
extern char kFrameColour[];
extern char kPanelColour[];
extern char kShadowColour[];
extern char kLightEdge[];
extern char kDarkEdge[];

#endif
