// What the shared library shows the outside: its dependencies, its name and
// its dynamic symbol table.
#include <gtest/gtest.h>

#include "harness.h"

#include <dlfcn.h>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Built fresh from the KIT_LIBRARY macro on each call, as a std::string, so that the command lines
// for readelf and nm can be put together with +. The callers add single quotes around it, which
// keeps a path with spaces as one argument.
std::string lib() { return KIT_LIBRARY; }

// The macro is wrapped in std::string so that == compares the characters; two bare string literals
// would be compared by address.
bool sanitized() { return std::string(KIT_VARIANT_NAME) == "asan"; }

// Reads the dynamic section as readelf prints it and checks two things by text search: that no
// SONAME entry is there, and that each NEEDED entry is on a short list. It depends on the wording
// of readelf's output, so a change in that wording has to be matched in the search strings.
TEST(Library, NoSonameAndOnlyLibcNeeded)
{
    // GTEST_SKIP returns from the test body, so in the asan variant readelf is not run. The
    // runtimes of that build would show up as further NEEDED entries and fail the list at the end
    // of the test. The other tests have no such guard and run in that variant too.
    if (sanitized())
        GTEST_SKIP() << "the sanitizer build links its runtimes";
    int st;
    std::string dyn = kt::run("readelf -d '" + lib() + "'", &st);
    // A fatal check, since the SONAME search below succeeds when a string is not found: the output
    // of a failed command would pass it for the wrong reason.
    ASSERT_EQ(st, 0) << dyn;
    // readelf prints the tag of an entry in parentheses, so searching for them as well keeps a
    // library or path that merely contains the word from matching. Without a SONAME, the linker
    // records in an application the name by which the library was given at link time.
    EXPECT_EQ(dyn.find("(SONAME)"), std::string::npos) << dyn;
    // Takes the name between the square brackets. A line ending in "(NEEDED) Shared library:
    // [libc.so.6]" gives "libc.so.6" as group 1; the class [^\]]+ stops at the first closing
    // bracket, and \s+ absorbs the padding between the columns, whatever its width.
    std::regex needed(R"(\(NEEDED\)\s+Shared library: \[([^\]]+)\])");
    std::set<std::string> libs;
    // The default-constructed e is the end marker. The iterators refer to dyn and needed without
    // copying them, so both must stay alive and unchanged while the loop runs.
    for (std::sregex_iterator it(dyn.begin(), dyn.end(), needed), e; it != e; ++it)
        libs.insert((*it)[1]);
    // Guards the loop below against passing with nothing to check. If the pattern matched no line,
    // for instance because readelf printed its labels in another language, the set would be empty
    // and no dependency would be tested.
    ASSERT_FALSE(libs.empty());
    // rfind with start position 0 can match only at the very beginning, so it is a prefix test. It
    // accepts the loader under the names of both architectures, ld-linux-x86-64.so.2 and
    // ld-linux.so.2, while the C library must match in full. The X libraries are not accepted
    // here, which is why ModuleDataAndVersionTexts has to load them itself.
    for (auto &l : libs)
        EXPECT_TRUE(l == "libc.so.6" || l.rfind("ld-linux", 0) == 0) << "unexpected dependency " << l;
}

// The library's modules: each one's version text, the functions and data
// it exports, and the helpers it keeps to itself.
struct Module {
    // Also the stem of a symbol: vers() appends "_vers" to it, so the spelling must match the
    // library's symbol exactly.
    const char *name;
    // Compared character by character with the array in the library, so the two spaces before
    // "Update" and the apostrophe before the year count.
    const char *version;
    // The two lists must not overlap, even between different modules, because the export test
    // merges the local names of all rows into one set. The same helper name may be local to
    // several modules, as TKankin is in kitmod027 and kitmod037; the set simply holds it once.
    std::vector<std::string> exported, local;
};

// The expected side of both tests that read the symbol table. A new export needs an entry in its
// module's row, or ExportSetFollowsTheModuleTable reports it as unknown; a removed one must leave
// the row, or it is reported as missing. Rows with two empty lists, such as kitmod032, still
// demand their version text. The order of rows and names has no effect. There is no row for
// kitmod022, so a kitmod022_vers in the library would be rejected.
const Module kModules[] = {
    {"kitmod000", "Version 3.0.15-180731  Update '18.07.31",
         {"KTaplerr", "KTdeferr", "KTerror", "KTrootQ", "KTstop", "KTstopm", "KTstopms", "KTstops",
          "TKDMcore", "TKDMfree", "TKRexit", "TKRinit", "TKchdraw", "TKchginf", "TKchgpanel",
          "TKchildkill", "TKchildmap", "TKchildunmap", "TKchkchild", "TKchkcore", "TKchkcore2",
          "TKchkroot", "TKchsize", "TKclose", "TKend", "TKenv", "TKerrorhand", "TKexit", "TKicon",
          "TKiconmk", "TKiconning", "TKinit", "TKiopen", "TKkill", "TKmap", "TKmapping", "TKmodal",
          "TKopen", "TKpan_close", "TKpanel", "TKpix_close", "TKpixmap", "TKquit",
          "TKsetxerrorhandler", "TKsub_modal", "TKsubkill", "TKtbar", "TKtitle", "TKtmov",
          "TKtoff", "TKtsiz", "TKuopen", "TKvendor", "TKwmhints", "TKwmprotocol", "TKxerrlog"}, {}},
    {"kitmod001", "Version 3.0.15-180731  Update '18.07.31",
         {"Ktpatn", "TKCreateFontCursor", "TKFreeCursor", "TKGetGeometry", "TKSetInputFocus",
          "TKaddfont", "TKbcursor", "TKbcursorset", "TKbell", "TKbitmapsize", "TKchgbcursor",
          "TKchgcolor", "TKchgcursor", "TKchgcursor2", "TKcolorchk", "TKcolorset", "TKcursor",
          "TKcursorset", "TKdashset", "TKdashset2", "TKdelfont", "TKdispposi", "TKfillset",
          "TKfontset", "TKfunctionset", "TKgetbuff", "TKgetcolor", "TKksub", "TKldfont",
          "TKoffset", "TKparcursor", "TKparsecolor", "TKpastlock", "TKpatternset", "TKpixelcolor",
          "TKpointer", "TKrecolor", "TKrubberColorset", "TKsetborder", "TKtileset", "TKusrcursor",
          "TKviewable", "TKwarp", "TKwchar"}, {}},
    {"kitmod002", "Version 3.0.13-081120  Update '08.11.20",
         {"KTkeyoff", "TKareaoff", "TKclear", "TKclear2", "TKcomb", "TKdelete", "TKdeleteA",
          "TKdeleteAll", "TKdeleteArray", "TKdeleteS", "TKdeleteSingle", "TKdisp", "TKdisplay",
          "TKdisplayA", "TKdisplayAll", "TKdisplayArray", "TKdisplayS", "TKdisplaySingle",
          "TKentcomb", "TKentr", "TKentry", "TKentryA", "TKentryArray", "TKentryS",
          "TKentrySingle", "TKerase", "TKeraseA", "TKeraseAll", "TKeraseArray", "TKeraseS",
          "TKeraseSingle", "TKexpose", "TKflush", "TKgeomchg", "TKgeometry", "TKgeomget",
          "TKimode", "TKkeydel", "TKkeyobj", "TKkeyoff", "TKkeyposi", "TKkeysw", "TKobjchk",
          "TKobjfree", "TKorggeometry", "TKorgtoreal", "TKotherkeyoff", "TKotype", "TKrealtoorg",
          "TKredisp", "TKredisplay", "TKrobjchk", "TKscale", "TKsetotype", "TKsync"}, {}},
    {"kitmod003", "Version 3.0.13-141208  Update '14.12.08",
         {"TK_etoj", "TK_stoe", "TK_stoj", "TKcchar", "TKchkn", "TKctext", "TKdrawtext",
          "TKentstext", "TKgtext", "TKltext", "TKrtext", "TKst_hsb", "TKst_vsb", "TKstchg",
          "TKstedit", "TKstext", "TKstextinc", "TKstextposi", "TKstextsbar", "TKstinf",
          "TKstrcopy", "TKtext", "TKwtext", "XDrawImageStringK", "XDrawStringAngle",
          "XDrawStringK", "XDrawStringRAngle", "chrlen", "chrnlen", "ismoji", "ismoji2", "strrcpy"},
         {"TKstmax", "etoj", "stoe", "stoij", "stoj"}},
    {"kitmod004", "Version 3.0.15-180731  Update '18.07.31",
         {"DrawGraph", "TKgline", "TKkei", "TKline", "TKpgoffset", "TKptoffset", "TXDrawLines",
          "TXDrawSegments"}, {}},
    {"kitmod005", "Version 3.0.13-071227  Update '07.12.27",
         {"TKarrowbtn", "TKdrawabtn", "TKdrawbox", "TKdrawbtn", "TKdrawframe", "TKdrawlmp",
          "TKdrawpbtn", "TKnrect", "TKrect"}, {}},
    {"kitmod006", "Version 3.0.13-071227  Update '07.12.27",
         {"TKarc", "TKdrawarc", "TKnarc"},
         {"pr_angcal"}},
    {"kitmod007", "Version 3.0.15-180731  Update '18.07.31",
         {"TKbarc", "TKbarcexp", "TKboxc", "TKboxcexp"}, {}},
    {"kitmod008", "Version 3.0.13-071227  Update '07.12.27",
         {"TKdelimag", "TKentrast", "TKevrast", "TKimag", "TKmkbmap", "TKmkimag", "TKmkrast",
          "TKpixpara", "TKrast", "TKrastinc", "TKrastposi", "TKrastsbar", "TKrastsc", "TKrsscl",
          "TKxword"},
         {"TKrastread", "TKrs_hsb", "TKrs_vsb", "TKrschng", "TKrsinfo"}},
    {"kitmod009", "Version 3.0.13-071227  Update '07.12.27",
         {"TKbutn", "TKentbutn", "TKevbutn", "TKmvbutn", "TKpbtnchk", "TKstrcl"}, {}},
    {"kitmod010", "Version 3.0.13-071227  Update '07.12.27",
         {"TKentinput", "TKinchg", "TKincp", "TKininf", "TKinput", "TKswin"},
         {"TKinsubb", "TKinsube"}},
    {"kitmod011", "Version 3.0.13-081202  Update '08.12.02",
         {"TKentsbar", "TKevsbmv", "TKevsbpt", "TKsbar", "TKsbarinc", "TKsbrect", "TKsbrept",
          "TKsbrpt_recv", "TKsbrpt_start", "TKsbrpt_stop"}, {}},
    {"kitmod012", "Version 3.0.13-071227  Update '07.12.27",
         {"TKentpoit", "TKevpoit", "TKmvpoit", "TKpoit"}, {}},
    {"kitmod013", "Version 3.0.13-071227  Update '07.12.27",
         {"TKentmove", "TKevmove", "TKmove"}, {}},
    {"kitmod014", "Version 3.0.15-180731  Update '18.07.31",
         {"BrevixLibVer", "KTcc", "KTdebug", "KTffix", "KTflush", "KTfram", "KTiend", "KTisub",
          "KTjiskbd", "KTmenuAfterReDraw", "KTmotif", "KTnolower", "KTpix", "KTsun", "KTtbposi",
          "KTwchar", "TKdefget", "TKsbcolor", "TKsbwidth"}, {}},
    {"kitmod015", "Version 3.0.13-081120  Update '08.11.20",
         {"TKRevent", "TKRnotify", "TKcriparea", "TKcripchk", "TKcripcore", "TKdispatch",
          "TKevchk", "TKevdata", "TKevdispatch", "TKevent", "TKeventButton", "TKeventConfigure",
          "TKeventEnter", "TKeventExpose", "TKeventFocusIn", "TKeventKey", "TKeventLeave",
          "TKeventMap", "TKeventMotion", "TKeventUnmap", "TKeventVisibility", "TKevico",
          "TKevmask", "TKkey_3050", "TKkey_MetroX", "TKkey_Tektronix", "TKkey_Xfree86",
          "TKkey_bsd386", "TKkey_cit", "TKkey_default", "TKkey_ds90", "TKkey_ews4800",
          "TKkey_g200", "TKkey_hp", "TKkey_ibm", "TKkey_j3100", "TKkey_jcc", "TKkey_luna",
          "TKkey_lynx", "TKkey_me", "TKkey_ncd", "TKkey_ncr", "TKkey_news", "TKkey_sgi",
          "TKkey_sun", "TKkey_vds", "TKkeymodmap", "TKkeysim", "TKnotify", "TKpchk",
          "TKraiseapldialog", "TKraisepanel"}, {}},
    {"kitmod016", "Version 3.0.15-180731  Update '18.07.31",
         {"TKdrawpoly", "TKnpoly", "TKpoly"}, {}},
    {"kitmod017", "Version 3.0.13-080417  Update '08.04.17",
         {"TKjpn", "TKjpn_00SJE", "TKjpn_00SJS", "TKjpn_01ANK", "TKjpn_01DEL", "TKjpn_01F1",
          "TKjpn_01F10", "TKjpn_01F5", "TKjpn_01F6", "TKjpn_01F7", "TKjpn_01F8", "TKjpn_01F9",
          "TKjpn_02DEL", "TKjpn_02DW", "TKjpn_02F1", "TKjpn_02F10", "TKjpn_02F6", "TKjpn_02F7",
          "TKjpn_02F8", "TKjpn_02F9", "TKjpn_02LF", "TKjpn_02NCH", "TKjpn_02RT", "TKjpn_02UP",
          "TKjpn_03ANK", "TKjpn_03F10", "TKjpn_03F6", "TKjpn_03F7", "TKjpn_03F8", "TKjpn_03F9",
          "TKjpn_03LF", "TKjpn_03RT", "TKjpn_03UP", "TKjpn_04ANK", "TKjpn_04DEL", "TKjpn_04F0610",
          "TKjpn_04F1", "TKjpn_04F5", "TKjpn_close", "TKjpn_codechg", "TKjpn_henkan1",
          "TKjpn_henkan2", "TKjpn_init", "TKjpn_inphen", "TKjpn_kaishi", "TKjpn_nyuryoku",
          "TKjpn_open", "TKlog", "pr_alpha_makechk", "pr_codechg", "pr_douhset", "pr_get_alpsu",
          "pr_get_count", "pr_get_kanasu", "pr_getalpha", "pr_getalpha_chg", "pr_getalpha_make",
          "pr_getblocksuu", "pr_getcode", "pr_getkana_make", "pr_getromaji", "pr_gmoji_del",
          "pr_kana_makechk"},
         {"pr_bunsetsu", "pr_code_delset", "pr_code_inpset", "pr_codechg_dsp", "pr_codechg_dw1",
          "pr_codechg_dw9", "pr_codechg_up1", "pr_codechg_up9", "pr_codedat_chg_chk",
          "pr_codedat_chg_e", "pr_codedat_chg_j", "pr_codedat_chg_k", "pr_codedat_chg_s",
          "pr_curdatset", "pr_euctosjis_str", "pr_g_skip", "pr_handat_convert", "pr_ichidatset",
          "pr_index_w", "pr_mojicode_chk", "pr_naibu_buf_add", "pr_naibu_buf_clear",
          "pr_naibu_buf_edit", "pr_naibu_buf_get", "pr_set_alpdat", "pr_set_kanadat",
          "pr_strcat_w", "pr_strcpy_w", "pr_strlen_w", "pr_strncmp_w", "pr_strncpy_s",
          "pr_strncpy_w", "pr_strtows", "pr_wordx", "pr_wordx1"}},
    {"kitmod018", "Version 3.0.15-180731  Update '18.07.31",
         {"KTmenucur", "TKdrawmenu", "TKentmenu", "TKevmenu", "TKmenu", "TKmenucursor"},
         {"TKmmove", "TKmpoit"}},
    {"kitmod019", "Version 3.0.13-071227  Update '07.12.27",
         {"TKbtmask", "TKdelmenu", "TKentnmenu", "TKevnmenu", "TKmkmenu", "TKnmenu"},
         {"TKnmbutn", "TKnmmove", "TKnmpoit", "TKnmsel", "TKnmtmove", "TKnmtpoit"}},
    {"kitmod020", "Version 3.0.13-071227  Update '07.12.27",
         {"TKchkw", "TKchkwind", "TKeventMessage", "TKeventMessagedel", "TKmsgfree", "TKsend",
          "TKsend2"}, {}},
    {"kitmod021", "Version 3.0.13-071227  Update '07.12.27",
         {"TKbarg", "TKbargexp"}, {}},
    {"kitmod023", "Version 3.0.13-071227  Update '07.12.27",
         {"TKfontload", "TKkeyload"},
         {"TKkeycntl", "TKkeydata", "TKkeykino", "TKkeysym", "TKkeytype"}},
    {"kitmod024", "Version 3.0.13-080215  Update '08.02.15",
         {"KTinoff", "KTinon", "TKcoext", "TKcorescan", "TKcosub", "TKcowin", "TKfepmode",
          "TKfepsw", "TKfepsw1", "TKinext", "TKinsym", "TKjpdata", "TKjpdlen", "TKjpinput",
          "TKjpschg", "TKjpstat", "TKjscreat", "TKjsdelete", "TKjsfit", "TKjslocation", "TKjsmap",
          "TKjspanel", "TKjsstat", "TKjstat", "TKjsunmap", "TKjswid", "TKsttxt", "TKxicfocus",
          "TKxicget", "TKxicinit", "TKxicpoint", "TKxicreset", "TKxicset", "TKximbuff",
          "TKximdelete", "TKximevchk", "TKximget", "TKximinit", "TKximinput", "TKximlevel",
          "TKximmode", "TKximoff", "TKximon", "TKximsw"},
         {"TKsjconfig"}},
    {"kitmod025", "Version 3.0.13-071227  Update '97.12.27",
         {"TKentitext", "TKitchg", "TKitcplp", "TKitext", "TKitinf", "TKswit"},
         {"TKitsubb", "TKitsube"}},
    {"kitmod026", "Version 3.0.13-080616  Update '08.06.16",
         {"TKcellgeom", "TKchgcell", "TKenttable", "TKswtb", "TKtable", "TKtablinc", "TKtablsbar",
          "TKtb_del", "TKtb_dell", "TKtb_nadj", "TKtb_scl", "TKtbchg", "TKtbcplp", "TKtbdata",
          "TKtbinf", "TKtboff", "TKtbsbar", "TKtbscl", "TKtbtit", "TKtbvpt"},
         {"TKcellchk", "TKtb_bsb", "TKtb_esb", "TKtb_hsb", "TKtb_vsb"}},
    {"kitmod027", "Version 3.0.13-080417  Update '08.04.17",
         {"TKchidata", "TKentidata", "TKevidata", "TKidaoff", "TKidata", "TKidbak", "TKidchg",
          "TKidcp", "TKidcpadj", "TKidcpcal", "TKiddata", "TKiddpadj", "TKiddsp", "TKidform",
          "TKidinf", "TKidins", "TKidloc", "TKidrep", "TKidtext", "TKidupdate", "TKptidata",
          "TKspcn", "TKswid"},
         {"TKankin", "TKcdel", "TKcmove", "TKicchk", "TKid_lbt", "TKid_rbt", "TKidchk", "TKidchng",
          "TKidlen", "TKinank", "TKinknj"}},
    {"kitmod028", "Version 3.0.13-071227  Update '07.12.27",
         {"TKentntext", "TKentvtext", "TKkeyvtext", "TKntadpt", "TKntaoff", "TKntcallback",
          "TKntcplp", "TKntcurs", "TKntcut", "TKntdel", "TKntdisp", "TKntdraw", "TKntedit",
          "TKntext", "TKntextinc", "TKntextposi", "TKntextsbar", "TKntgets", "TKntins", "TKntjtx",
          "TKntltxt", "TKntmodf", "TKntntw", "TKntpoit", "TKntposi", "TKntrep", "TKntscl",
          "TKptvtext", "TKswnt", "TKvtext"},
         {"TKnt_hsb", "TKnt_vsb", "TKntain", "TKntank", "TKntchg", "TKntinf", "TKntkdel",
          "TKntkin", "TKntkmov", "TKntknj", "TKntmax", "TKntmod", "pr_GetPosFromPtr",
          "pr_GetPtrFromPos"}},
    {"kitmod029", "Version 3.0.13-071227  Update '07.12.27",
         {"TKcanv", "TKcanvcore", "TKcanvinc", "TKcanvsbar", "TKclipcore", "TKentcanv"},
         {"TKcripset", "TKcv_hsb", "TKcv_vsb", "TKcvchng", "TKcvinf"}},
    {"kitmod030", "Version 3.0.9  Update '95.7.10",
         {"TK_tb_code"}, {}},
    {"kitmod031", "Version 3.0.13-080515  Update '08.05.15",
         {"TKentnsbar", "TKevnsbmv", "TKevnsbpt", "TKnsbar", "TKnsbarinc", "TKnsbrect",
          "TKnsbrept", "TKnsbrpt_start"}, {}},
    {"kitmod032", "Version 3.0.13-071227  Update '07.12.27", {}, {}},
    {"kitmod033", "Version 3.0.13-071227  Update '07.12.27",
         {"kitmod033"}, {}},
    {"kitmod034", "Version 3.0.13-071227  Update '07.12.27",
         {"TKchglist", "TKentlist", "TKlist", "TKlistchg", "TKlistinc", "TKlistinf", "TKlistsbar",
          "TKmvlist", "TKptlist"},
         {"TKitemdisp", "TKli_vsb"}},
    {"kitmod035", "Version 3.0.13-071227  Update '07.12.27", {}, {}},
    {"kitmod036", "Version 3.0.13-071227  Update '07.12.27",
         {"TKenttable2", "TKswtb2", "TKtable2", "TKtb2_nadj", "TKtb2_scl", "TKtb2cellmk",
          "TKtb2cellsearch", "TKtb2chg", "TKtb2cplp", "TKtb2csz", "TKtb2inf", "TKtb2lpt",
          "TKtb2nopfree", "TKtb2off", "TKtb2sbar", "TKtb2scl", "TKtb2vpt", "TKtbl2inc",
          "TKtbl2sbar"},
         {"TKtb2_bsb", "TKtb2_esb", "TKtb2_hsb", "TKtb2_vsb"}},
    {"kitmod037", "Version 3.0.13-080527  Update '08.05.27",
         {"TKchdata3", "TKd3aoff", "TKd3data", "TKd3maxcut", "TKd3update", "TKdata3", "TKentdata3",
          "TKevdata3", "TKid3cplp", "TKnlmode", "TKptdata3", "TKswd3"},
         {"TKankin", "TKcdel", "TKcmove", "TKd3bak", "TKd3cpcal", "TKd3dsp", "TKd3form", "TKd3inf",
          "TKd3ins", "TKd3loc", "TKd3rep", "TKd3text", "TKicchk", "TKid_lbt", "TKid_rbt",
          "TKidchk", "TKidchng", "TKinank", "TKinknj", "pr_ButtonLControl", "pr_ButtonRControl",
          "pr_ChangeJMode", "pr_Changed3inf", "pr_GetPosFromPtr", "pr_GetPtrFromPos",
          "pr_GetTextMax", "pr_MakeJText", "pr_TKdrawbtn_waku", "pr_TextInsRep", "pr_backdraw",
          "pr_cpadj", "pr_dpadj", "pr_linedraw"}},
    {"kitmod038", "Version 3.0.13-071227  Update '07.12.27",
         {"TKshape"}, {}},
    {"kitmod039", "Version 3.0.13-071227  Update '07.12.27",
         {"TKdrawmark", "TKmark"}, {}},
    {"lib000", "Version 3.0.13-071227  Update '07.12.27",
         {"CQdeq", "CQenq", "CQini", "E_type", "TKjmalloc", "TKmalloc"}, {}},
    {"lib001", "Version 3.0.13-080213  Update '08.02.13",
         {"CWexec", "CWfork", "CWgetarg"}, {}},
    {"lib002", "Version 3.0.13-071227  Update '07.12.27", {}, {}},
    {"lib003", "Version 3.0.13-071227  Update '07.12.27",
         {"pr_chkcrip", "pr_chkcross", "pr_chkcross2", "pr_chkline", "pr_chkzone", "pr_zone"}, {}},
    {"lib004", "Version 3.0.13-071227  Update '07.12.27",
         {"TK_jtosj", "TK_sjtoj", "eujis_to_iujis", "eujis_to_jis8", "eujis_to_sjis",
          "iujis_to_eujis", "iujis_to_jis8", "iujis_to_sjis", "jis_flush", "jis_to_eujis",
          "jis_to_iujis", "jis_to_sjis", "sjis_to_eujis", "sjis_to_iujis", "sjis_to_jis8"},
         {"change_mode", "jtosj", "puteu", "putj", "putsj", "putsjw", "sjtoj"}},
    {"lib005", "Version 3.0.13-071227  Update '07.12.27",
         {"TK_cond", "TK_getl", "TK_getp", "TK_getw", "TK_parid", "TK_skip", "TKwildchk"}, {}},
    {"lib006", "Version 3.0.13-071227  Update '07.12.27",
         {"lib006"}, {}},
    {"lib007", "Version 3.0.13-071227  Update '07.12.27",
         {"lib007"}, {}},
    {"lib008", "Version 3.0.13-071227  Update '07.12.27",
         {"TKexpression", "TKindexdel", "TKindexent", "TKindexfree", "TKlabeldel", "TKlabelent",
          "TKlabelscan", "TKobjscan", "TKupdate", "tb_func"},
         {"pr_cal", "pr_label", "pr_num", "pr_op", "pr_pop", "pr_push", "pr_token"}},
    {"lib009", "Version 3.0.13-071227  Update '07.12.27",
         {"TKmsg_at", "TKmsg_del", "TKmsg_get", "TKmsg_rcv", "TKmsg_snd", "TKtm_create",
          "TKtm_delete", "TKtm_exit", "TKtm_main", "TKtm_set", "TKtm_sig_timer", "TKtm_stop"}, {}},
};

// The dynamic symbol table: name -> (kind letter, size in bytes).
struct Symbol {
    // The letter as nm prints it: T for code, D for initialized data, R for read-only data, B for
    // zero-filled data. Capitals mark global symbols.
    char kind;
    // Stays 0 when nm prints no size for the symbol. For a text array it includes the terminating
    // NUL.
    unsigned long size;
};
// Runs nm on the library file and turns each output line into a map entry, without loading the
// library. This gives the tests what dlsym cannot: the full list of names, and the size and kind
// of each symbol. Every call runs nm again and returns a separate map, so a caller may alter its
// own copy.
std::map<std::string, Symbol> dynamic_symbols()
{
    int st;
    std::string syms = kt::run("nm -D -S --defined-only '" + lib() + "'", &st);
    // EXPECT rather than ASSERT, because the fatal form returns without a value and cannot be used
    // in a function that returns a map. After a failure the parsing goes on with whatever text
    // came back, and the callers have to cope with an empty or partial map.
    EXPECT_EQ(st, 0) << syms;
    std::map<std::string, Symbol> out;
    std::istringstream in(syms);
    std::string line;
    while (std::getline(in, line)) {
        // "address [size] kind name"
        std::istringstream f(line);
        // Splitting on white space makes the number of words tell the two line shapes apart: four
        // with a size, three without.
        std::vector<std::string> w;
        for (std::string t; f >> t;)
            w.push_back(t);
        // Drops blank and short lines, and names that carry a version suffix, which nm appends
        // after an '@'. The length test must come first: it keeps back() from being called on an
        // empty vector and w.size() - 2 from wrapping around below.
        if (w.size() < 3 || w.back().find('@') != std::string::npos)
            continue;
        // Kind and name are counted from the end, since the optional size shifts them. In
        // "0000000000004060 0000000000000028 D lib000_vers" there are four words, so the kind is D
        // and the size is hexadecimal 28, which is 40. With three words w[1] is the kind letter,
        // so it must not be parsed as a number.
        Symbol s{w[w.size() - 2][0], w.size() == 4 ? std::stoul(w[1], nullptr, 16) : 0};
        out[w.back()] = s;
    }
    return out;
}

// The one place where the name of a version symbol is formed: "lib004" gives "lib004_vers". Both
// tests over the module table look symbols up through it.
std::string vers(const Module &m) { return std::string(m.name) + "_vers"; }

// Every function and datum of every module is exported, with its version
// text; no helper a module keeps to itself is; nothing else leaves the
// library.  The i386 build runs the same check against the same list, so
// both architectures export the same names.
TEST(Library, ExportSetFollowsTheModuleTable)
{
    // The comparison goes both ways. The first loop walks the table and looks for each name in the
    // library, which finds missing exports; the second walks the library and looks for each name
    // in the table, which finds surplus ones. Either loop alone would miss half of the
    // differences.
    std::map<std::string, Symbol> syms = dynamic_symbols();
    // With an empty map the first loop would report every name of the table, and the second would
    // check nothing; stopping here leaves one clear failure instead.
    ASSERT_FALSE(syms.empty());
    // Both sets are filled over all rows before they are used. A helper of one module must not be
    // exported by any other module either, and that can be judged only once the last row has been
    // read.
    std::set<std::string> allowed, local;
    for (const Module &m : kModules) {
        allowed.insert(vers(m));
        // A map holds a key at most once, so count is 0 or 1. The check is not fatal, so a single
        // run lists every missing name, not just the first.
        EXPECT_EQ(syms.count(vers(m)), 1u) << "no version text of " << m.name;
        for (const std::string &n : m.exported) {
            allowed.insert(n);
            EXPECT_EQ(syms.count(n), 1u) << m.name << " does not export " << n;
        }
        local.insert(m.local.begin(), m.local.end());
    }
    for (auto &s : syms) {
        // Kept apart from the next check to give a clearer message. An exported "pr_token" is in
        // the local set and not in the allowed one, so it fails both checks; a name that the table
        // does not mention at all fails only the second.
        EXPECT_EQ(local.count(s.first), 0u) << "file-local helper exported: " << s.first;
        EXPECT_EQ(allowed.count(s.first), 1u)
            << "exported but no name of the module table: " << s.first;
    }
    // the table itself: a helper kept local is never also listed as exported
    for (const Module &m : kModules)
        for (const std::string &n : m.exported)
            EXPECT_EQ(local.count(n), 0u) << n;
    // window shaping is in the library
    EXPECT_EQ(syms.count("TKshape"), 1u);
}

// Version texts: 40-byte arrays (kitmod030's 31) holding the module's text;
// the three code-less modules' ints read 0; the library version.
TEST(Library, ModuleDataAndVersionTexts)
{
    // the libraries an application links beside kitwin come first
    for (const char *dep : {"libX11.so.6", "libXext.so.6", "libwnn.so.0", "libm.so.6"})
        ASSERT_NE(dlopen(dep, RTLD_NOW | RTLD_GLOBAL), nullptr) << dlerror();
    // Must follow the loop above. The library does not name the X libraries among its own
    // dependencies, so their symbols have to be in the global scope already, which RTLD_GLOBAL
    // provides. RTLD_NOW resolves all function references at load time, so a missing one gives a
    // null handle and a message here rather than a crash at a later call.
    void *self = dlopen(KIT_LIBRARY, RTLD_NOW);
    ASSERT_NE(self, nullptr) << dlerror();
    // Supplies the sizes and kinds, while dlsym supplies the contents. It is not const because the
    // lookups below use operator[], which adds an entry with size 0 for an unknown name; such a
    // name then fails the size check without stopping the test.
    std::map<std::string, Symbol> syms = dynamic_symbols();
    for (const Module &m : kModules) {
        // dlsym returns the address of the symbol itself. Since the symbol is a char array, that
        // address is already its first character; for a char pointer variable one more dereference
        // would be needed.
        const char *t = (const char *)dlsym(self, vers(m).c_str());
        ASSERT_NE(t, nullptr) << vers(m);
        EXPECT_STREQ(t, m.version) << vers(m);
        // Text length plus the NUL. "Version 3.0.13-071227  Update '07.12.27" has 39 characters,
        // so 40 bytes; the shorter number and date of kitmod030 leave 30 characters, so 31 bytes.
        // A row whose text has another length needs its own case here.
        unsigned long size = std::string(m.name) == "kitmod030" ? 31 : 40;
        EXPECT_EQ(syms[vers(m)].size, size) << vers(m);
        // Accepts writable as well as read-only data, so declaring an array const does not break
        // the test. Code, with the letter T, or zero-filled data, with B, would fail.
        EXPECT_EQ(syms[vers(m)].kind == 'D' || syms[vers(m)].kind == 'R', true) << vers(m);
    }
    // Spelled out a second time on purpose of the check itself: it holds the text fixed even if
    // the row for kitmod030 in the table is edited.
    EXPECT_STREQ((const char *)dlsym(self, "kitmod030_vers"), "Version 3.0.9  Update '95.7.10");
    // In these modules the exported name equals the module name, so each has two symbols, for
    // example lib006 and lib006_vers. The kind letter is not checked, as an int that is 0 may be
    // placed in either zero-filled or initialized data.
    for (const char *zero : {"lib006", "lib007", "kitmod033"}) {
        int *p = (int *)dlsym(self, zero);
        // Fatal, because the next line reads through the pointer.
        ASSERT_NE(p, nullptr) << zero;
        EXPECT_EQ(*p, 0) << zero;
        EXPECT_EQ(syms[zero].size, sizeof(int)) << zero;
    }
    const char *ver = (const char *)dlsym(self, "BrevixLibVer");
    ASSERT_NE(ver, nullptr);
    EXPECT_STREQ(ver, "3.0.15-180731");
    // The 13 characters of "3.0.15-180731" and the NUL. The size also shows that the symbol is the
    // array itself: a pointer to the text would take 4 or 8 bytes.
    EXPECT_EQ(syms["BrevixLibVer"].size, 14u);
    // Has to stay last, since t, p and ver point into the library's own memory and may no longer
    // be read once it is unloaded.
    dlclose(self);
}

}  // namespace
