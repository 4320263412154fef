// What the shared library shows the outside: its dependencies, its name and
// its dynamic symbol table.
#include <gtest/gtest.h>

#include "harness.h"

#include <dlfcn.h>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

std::string lib() { return KIT_LIBRARY; }

bool sanitized() { return std::string(KIT_VARIANT_NAME) == "asan"; }

TEST(Library, NoSonameAndOnlyLibcNeeded)
{
    if (sanitized())
        GTEST_SKIP() << "the sanitizer build links its runtimes";
    int st;
    std::string dyn = kt::run("readelf -d '" + lib() + "'", &st);
    ASSERT_EQ(st, 0) << dyn;
    EXPECT_EQ(dyn.find("(SONAME)"), std::string::npos) << dyn;
    std::regex needed(R"(\(NEEDED\)\s+Shared library: \[([^\]]+)\])");
    std::set<std::string> libs;
    for (std::sregex_iterator it(dyn.begin(), dyn.end(), needed), e; it != e; ++it)
        libs.insert((*it)[1]);
    ASSERT_FALSE(libs.empty());
    for (auto &l : libs)
        EXPECT_TRUE(l == "libc.so.6" || l.rfind("ld-linux", 0) == 0) << "unexpected dependency " << l;
}

// Every exported symbol is one of the toolkit's C names: no C++ symbol,
// no helper of another library, nothing the modules keep to themselves.
TEST(Library, ExportsOnlyTheToolkitsNames)
{
    int st;
    std::string syms = kt::run("nm -D --defined-only '" + lib() + "'", &st);
    ASSERT_EQ(st, 0);
    std::regex rule(
        "^(TK.*|CQ.*|CW.*|KT.*|Kt.*|pr_.*|E_type|BrevixLibVer|tb_func|lib006|lib007|kitmod033|"
        "(kitmod|lib)[0-9]{3}_vers|DrawGraph|TXDrawLines|TXDrawSegments|XDrawImageStringK|"
        "XDrawStringAngle|XDrawStringK|XDrawStringRAngle|chrlen|chrnlen|ismoji|ismoji2|strrcpy|"
        "(eujis|iujis|jis|sjis)_to_[a-z0-9]+|jis_flush)$");
    // helpers each module keeps to itself
    std::set<std::string> local = {
        "TKstmax", "etoj", "stoe", "stoij", "stoj", "pr_angcal", "TKrastread", "TKrs_hsb",
        "TKrs_vsb", "TKrschng", "TKrsinfo", "TKinsubb", "TKinsube", "TKmmove", "TKmpoit",
        "TKkeycntl", "TKkeydata", "TKkeykino", "TKkeysym", "TKkeytype", "TKsjconfig",
        "TKitsubb", "TKitsube", "TKcellchk", "TKtb_bsb", "TKtb_esb", "TKtb_hsb", "TKtb_vsb",
        "TKtb2_bsb", "TKtb2_esb", "TKtb2_hsb", "TKtb2_vsb", "change_mode", "jtosj", "puteu", "putj", "putsj",
        "putsjw", "sjtoj", "pr_cal", "pr_label", "pr_num", "pr_op", "pr_pop", "pr_push",
        "pr_token", "pr_bunsetsu", "pr_strlen_w", "pr_strcpy_w", "TKnmbutn", "TKnmmove",
        "TKnmpoit", "TKnmsel", "TKnmtmove", "TKnmtpoit", "TKcripset", "TKcv_hsb", "TKcv_vsb",
        "TKcvchng", "TKcvinf", "TKitemdisp", "TKli_vsb", "TKnt_hsb", "TKnt_vsb", "TKntain",
        "TKntank", "TKntchg", "TKntinf", "TKntkdel", "TKntkin", "TKntkmov", "TKntknj",
        "TKntmax", "TKntmod", "pr_GetPosFromPtr", "pr_GetPtrFromPos",
        // the typed data field (some names are shared with the other fields)
        "TKankin", "TKcdel", "TKcmove", "TKd3bak", "TKd3cpcal", "TKd3dsp", "TKd3form", "TKd3inf",
        "TKd3ins", "TKd3loc", "TKd3rep", "TKd3text", "TKicchk", "TKid_lbt", "TKid_rbt",
        "TKidchk", "TKidchng", "TKinank", "TKinknj", "pr_ButtonLControl", "pr_ButtonRControl",
        "pr_ChangeJMode", "pr_Changed3inf", "pr_GetTextMax", "pr_MakeJText", "pr_TKdrawbtn_waku",
        "pr_TextInsRep", "pr_backdraw", "pr_cpadj", "pr_dpadj", "pr_linedraw"};
    std::istringstream in(syms);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        std::istringstream f(line);
        std::string addr, kind, name;
        f >> addr >> kind >> name;
        if (name.empty() || name.find('@') != std::string::npos)
            continue;
        n++;
        EXPECT_TRUE(std::regex_match(name, rule)) << "exported: " << name;
        EXPECT_EQ(local.count(name), 0u) << "file-local helper exported: " << name;
    }
    EXPECT_GT(n, 0);
}

TEST(Library, ModuleDataAndVersionTexts)
{
    // the libraries an application links beside kitwin come first
    for (const char *dep : {"libX11.so.6", "libXext.so.6", "libwnn.so.0", "libm.so.6"})
        ASSERT_NE(dlopen(dep, RTLD_NOW | RTLD_GLOBAL), nullptr) << dlerror();
    void *self = dlopen(KIT_LIBRARY, RTLD_NOW);
    ASSERT_NE(self, nullptr) << dlerror();
    for (const char *zero : {"lib006", "lib007", "kitmod033"}) {
        int *p = (int *)dlsym(self, zero);
        ASSERT_NE(p, nullptr) << zero;
        EXPECT_EQ(*p, 0) << zero;
    }
    struct { const char *sym, *text; } vers[] = {
        {"lib000_vers", "Version 3.0.13-071227  Update '07.12.27"},
        {"kitmod000_vers", "Version 3.0.15-180731  Update '18.07.31"},
        {"kitmod014_vers", "Version 3.0.15-180731  Update '18.07.31"},
    };
    for (auto &v : vers) {
        const char *t = (const char *)dlsym(self, v.sym);
        ASSERT_NE(t, nullptr) << v.sym;
        EXPECT_STREQ(t, v.text);
    }
    const char *ver = (const char *)dlsym(self, "BrevixLibVer");
    ASSERT_NE(ver, nullptr);
    EXPECT_STREQ(ver, "3.0.15-180731");
    dlclose(self);
}

}  // namespace
