/*
 * t2texts.h - the second-form table's Japanese texts in EUC-JP
 * (t2texts.cpp).
 */
#ifndef BREVIX_PROPEDIT_T2TEXTS_H
#define BREVIX_PROPEDIT_T2TEXTS_H

/* Gives the including source files one shared copy of each text as a writable char array, which
   converts without a cast to the plain char * that tables of button and menu texts hold. Keep the
   array form when editing: declared as a pointer, a name would make its users read text bytes as
   an address. */
extern char kT2PosX[];
extern char kT2PosY[];
extern char kT2Frame[];
extern char kT2GridW[];
extern char kT2GridH[];
extern char kT2ViewW[];
extern char kT2ViewH[];
extern char kT2Rows[];
extern char kT2Cols[];
extern char kT2Colour[];
extern char kT2Attr[];
extern char kT2StartRow[];
extern char kT2StartCol[];
extern char kT2DataType[];
extern char kT2CallS[];
extern char kT2CallB[];
extern char kT2CallE[];
extern char kT2Label[];
extern char kT2PosText[];
extern char kT2Fixed[];
extern char kT2Moving[];
extern char kT2Data[];
extern char kT2NotSupported[];
extern char kT2CDark[];
extern char kT2CLight[];
extern char kT2CBar[];
/* A kanji takes two bytes in EUC-JP, so strlen gives 6 for three of them, and a cut at an odd byte
   count can split a character. */
extern char kT2WinTitle[];
extern char kT2Prompt[];
extern char kT2Join[];
extern char kT2CellAttr[];
extern char kT2Heading[];
extern char kT2Edit[];
extern char kT2Add[];
extern char kT2Del[];
extern char kT2Copy[];
extern char kT2Paste[];
extern char kT2CellTitle[];
extern char kT2Coord[];
extern char kT2KindFixed[];
extern char kT2KindMoving[];
extern char kT2KindCell[];
extern char kT2ColW[];
extern char kT2RowH[];
extern char kT2Mode[];
extern char kT2Lines[];
extern char kT2Digits[];
extern char kT2LinesText[];
extern char kT2Idec[];
extern char kT2LR[];
extern char kT2UD[];
extern char kT2Rule[];
extern char kT2Content[];
extern char kT2Next[];
extern char kT2MTop[];
extern char kT2MBottom[];
extern char kT2MRight[];
extern char kT2MLeft[];
extern char kT2RowSym[];
extern char kT2ColSym[];
extern char kT2Cancel[];
extern char kT2Commit[];
extern char kT2ColBulk[];
extern char kT2RowBulk[];
extern char kT2AllBulk[];
extern char kT2Input[];
extern char kT2ShowOnly[];
extern char kT2Calc[];
/* The address of such an array is a constant expression, so a static table may hold it without
   depending on the order in which source files are initialised. */
extern char kT2Left[];
extern char kT2Centre[];
extern char kT2Right[];
extern char kT2Top[];
extern char kT2Bottom[];
extern char kT2HFixRows[];
extern char kT2HFixCols[];
extern char kT2HMovRows[];
extern char kT2HMovCols[];
extern char kT2Back[];
extern char kT2SFixCol[];
extern char kT2SFixRow[];
extern char kT2SMovCol[];
extern char kT2SMovRow[];
extern char kT2SData[];

#endif
