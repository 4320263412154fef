/*
 * nmtexts.h - the Japanese texts (EUC-JP) of the new-menu panel, the
 * menu-pane editor, its item editor and the pane selection list.
 */
#ifndef BREVIX_PE_NMTEXTS_H
#define BREVIX_PE_NMTEXTS_H
/* Declares writable char arrays that widgets and property tables point at directly as their
   labels; with no size given here, code measures them with strlen, not sizeof. */
extern char kNmMode[];
extern char kNmMask[];
extern char kNmId[];
extern char kNmInitial[];
extern char kNmHide[];
extern char kNmShow[];
extern char kNmEdit[];
extern char kNmSelect[];
extern char kNmPulldown[];
extern char kNmButton[];
extern char kNmPopup[];
extern char kNmWarnPopup[];
extern char kNmWarnOther[];
extern char kNmSample[];
extern char kNmColButton[];
extern char kNmColTitle[];
/* For a titled pane, this and kNmHiDark are copied into 32-byte target names, so text past 31
   bytes (fifteen two-byte characters) is cut. */
extern char kNmHiLight[];
extern char kNmHiDark[];
extern char kNmPanelCol[];
extern char kNmShowCol[];
extern char kNmTitleCol[];
extern char kMpBack[];
extern char kMpDelete[];
extern char kMpCancel[];
extern char kMpRegister[];
extern char kMpNew[];
extern char kMpList[];
extern char kMpTitleFlag[];
/* Menu value 1, with kMpTitleOff as 0; title_set gets the value when it changes. */
extern char kMpTitleOn[];
extern char kMpTitleOff[];
extern char kMpTitleText[];
extern char kMpWidth[];
extern char kMpHeight[];
extern char kMpColour[];
extern char kMpItemFont[];
extern char kMpItems[];
extern char kMpLabel[];
/* The preview heading takes its column count from strlen, so a two-byte character counts as two. */
extern char kMpColPanel[];
/* Replaces kNmHiLight when the pane has no title, under the same 31-byte limit. */
extern char kMpCurLight[];
extern char kMpCurDark[];
extern char kMpColItem[];
extern char kMpItemCol[];
extern char kMiColIns[];
extern char kMiIns[];
extern char kMiCount[];
extern char kMiSym[];
extern char kMiColour[];
extern char kMiType[];
extern char kMiText[];
extern char kMiBitmap[];
extern char kMiCascade[];
extern char kMiHeading[];
extern char kMiSeparator[];
extern char kMiBlank[];
extern char kMiBreak[];
extern char kMiState[];
extern char kMiYes[];
extern char kMiNo[];
extern char kMiSub[];
extern char kMiNoDelete[];
extern char kMiNoColIns[];
extern char kMiNoIns[];
extern char kMiEmpty[];
extern char kMiMinus[];
extern char kMlTitle[];
/* Fills the selection list's first row, with item id -1, only while top is 0. */
extern char kMlNewRow[];
extern char kMlDialog[];
extern char kMlRun[];
extern char kMlNote[];

#endif
