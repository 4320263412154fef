// The library as its users get it: cmake --install into a staging
// directory, and the Debian package that cpack makes.  Applications are
// built against the staged copy with pkg-config and with find_package,
// linked with nothing left undefined, and run on the test's X server.
#include <gtest/gtest.h>

#include "harness.h"

#include <dirent.h>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

const std::string kApp = std::string(KIT_TEST_DATA) + "/app.c";
const std::string kPrefix = KIT_INSTALL_PREFIX;
const std::string kLibdir = kPrefix + "/" + KIT_INSTALL_LIBDIR;

std::string q(const std::string &s) { return "'" + s + "'"; }

bool exists(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// cmake --install of this build into dest (as DESTDIR); output on failure
std::string stage(const std::string &dest, int *st)
{
    return kt::run("DESTDIR=" + q(dest) + " " + q(KIT_CMAKE) + " --install " + q(KIT_BINARY_DIR) +
                       " 2>&1",
                   st);
}

// The NEEDED entries and whether a SONAME is recorded, from readelf -d
std::set<std::string> needed(const std::string &file, bool *soname = nullptr)
{
    std::string dyn = kt::run("readelf -d " + q(file));
    std::regex re(R"(\(NEEDED\)\s+Shared library: \[([^\]]+)\])");
    std::set<std::string> libs;
    for (std::sregex_iterator it(dyn.begin(), dyn.end(), re), e; it != e; ++it)
        libs.insert((*it)[1]);
    if (soname)
        *soname = dyn.find("(SONAME)") != std::string::npos;
    return libs;
}

// Runs an application built against a staged library, with that library
// found through LD_LIBRARY_PATH, on the test's display; its output.
std::string run_app(const std::string &exe, const std::string &libdir, int *st)
{
    kt::display24();
    std::string emu = KIT_EMULATOR;
    return kt::run("LD_LIBRARY_PATH=" + q(libdir) + " " + emu + " " + q(exe) + " 2>&1", st);
}

// What the application prints when it ran against a working library: the
// version text, and the face of its raised box in the server's pixels.
void expect_ran(const std::string &out, int st)
{
    EXPECT_EQ(st, 0) << out;
    EXPECT_NE(out.find("version 3.0.15-180731\n"), std::string::npos) << out;
    EXPECT_NE(out.find("pixel 00ff00\n"), std::string::npos) << out;
}

// The application, compiled and linked with pkg-config's flags for the
// staged tree at root (a DESTDIR or an unpacked package)
std::string build_with_pkg_config(const std::string &root, const std::string &exe, int *st)
{
    std::string env = "PKG_CONFIG_PATH=" + q(root + kLibdir + "/pkgconfig") +
                      " PKG_CONFIG_SYSROOT_DIR=" + q(root) + " PKG_CONFIG_LIBDIR=/nonexistent ";
    return kt::run(env + "sh -c " +
                       q(std::string(KIT_CC) + " " + KIT_APP_CFLAGS + " -std=gnu99 -Wall -Werror -o " +
                         exe + " " + kApp + " $(pkg-config --cflags --libs kitwin)" +
                         " -Wl,--no-allow-shlib-undefined") +
                       " 2>&1",
                   st);
}

TEST(Install, StagesLibraryHeadersDataAndDescriptions)
{
    kt::TempDir t;
    std::string d = t.file("root");
    int st;
    std::string out = stage(d, &st);
    ASSERT_EQ(st, 0) << out;

    // the library exactly as built: no SONAME, the C library its only need
    std::string lib = d + kLibdir + "/libkitwin.so";
    ASSERT_TRUE(exists(lib)) << out;
    bool soname, built_soname;
    EXPECT_EQ(needed(lib, &soname), needed(KIT_LIBRARY, &built_soname));
    EXPECT_FALSE(soname);
    EXPECT_EQ(kt::read_file(lib), kt::read_file(KIT_LIBRARY));

    struct { std::string staged, source; } files[] = {
        {kPrefix + "/include/KITWIN/TK.h", "/inc/TK.h"},
        {kPrefix + "/include/KITWIN/Q.h", "/inc/Q.h"},
        {kPrefix + "/include/KITWIN/TKusr.h", "/inc/TKusr.h"},
        {kPrefix + "/include/KITWIN/TKgraph.h", "/inc/TKgraph.h"},
        {std::string(KIT_TABLE_DIR) + "/TK_ALPHA_HEN", "/data/TK_ALPHA_HEN"},
        {std::string(KIT_TABLE_DIR) + "/TK_KANA_HEN", "/data/TK_KANA_HEN"},
        {std::string(KIT_LIBDIR) + "/icon", "/data/icon"},
    };
    for (auto &f : files) {
        ASSERT_TRUE(exists(d + f.staged)) << f.staged;
        EXPECT_EQ(kt::read_file(d + f.staged), kt::read_file(KIT_SOURCE_DIR + f.source)) << f.staged;
    }
    for (const char *o : {"chartent.o", "chartdsp.o"})
        EXPECT_TRUE(exists(d + kLibdir + "/" + o)) << o;
    for (const char *c : {"kitwinConfig.cmake", "kitwinConfigVersion.cmake", "kitwinTargets.cmake"})
        EXPECT_TRUE(exists(d + kLibdir + "/cmake/kitwin/" + c)) << c;

    std::string pc = kt::read_file(d + kLibdir + "/pkgconfig/kitwin.pc");
    EXPECT_NE(pc.find("\nLibs: -L${libdir} -lkitwin -lX11 -lXext -lwnn -lm\n"), std::string::npos) << pc;
    EXPECT_NE(pc.find("\nCflags: -I${includedir}\n"), std::string::npos) << pc;
    EXPECT_NE(pc.find("prefix=" + kPrefix + "\n"), std::string::npos) << pc;
}

TEST(Install, ApplicationBuiltWithPkgConfig)
{
    kt::TempDir t;
    std::string d = t.file("root");
    int st;
    std::string out = stage(d, &st);
    ASSERT_EQ(st, 0) << out;

    std::string flags = kt::run("PKG_CONFIG_PATH=" + q(d + kLibdir + "/pkgconfig") +
                                    " PKG_CONFIG_SYSROOT_DIR=" + q(d) +
                                    " pkg-config --libs kitwin 2>&1",
                                &st);
    ASSERT_EQ(st, 0) << flags;
    EXPECT_NE(flags.find("-lkitwin -lX11 -lXext -lwnn -lm"), std::string::npos) << flags;

    std::string exe = t.file("app");
    out = build_with_pkg_config(d, exe, &st);
    ASSERT_EQ(st, 0) << out;
    // linked by name, as a library without SONAME must be
    EXPECT_EQ(needed(exe).count("libkitwin.so"), 1u);
    out = run_app(exe, d + kLibdir, &st);
    expect_ran(out, st);
}

TEST(Install, ApplicationBuiltWithFindPackage)
{
    kt::TempDir t;
    std::string d = t.file("root");
    int st;
    std::string out = stage(d, &st);
    ASSERT_EQ(st, 0) << out;

    std::string src = t.file("src");
    mkdir(src.c_str(), 0755);
    kt::write_file(src + "/CMakeLists.txt",
                   "cmake_minimum_required(VERSION 3.20)\n"
                   "project(app C)\n"
                   "find_package(kitwin 3.0 REQUIRED)\n"
                   "add_executable(app " + kApp + ")\n"
                   "target_link_libraries(app kitwin::kitwin)\n"
                   "target_link_options(app PRIVATE -Wl,--no-allow-shlib-undefined)\n");
    std::string conf = q(KIT_CMAKE) + " -S " + q(src) + " -B " + q(t.file("build")) +
                       " -DCMAKE_PREFIX_PATH=" + q(d + kPrefix) + " -DCMAKE_BUILD_TYPE=Release";
    std::string toolchain = KIT_TOOLCHAIN, cflags = KIT_APP_CFLAGS;
    if (!toolchain.empty())
        conf += " -DCMAKE_TOOLCHAIN_FILE=" + q(toolchain);
    else if (!cflags.empty())
        conf += " -DCMAKE_C_FLAGS=" + q(cflags) + " -DCMAKE_EXE_LINKER_FLAGS=" + q(cflags);
    out = kt::run(conf + " 2>&1", &st);
    ASSERT_EQ(st, 0) << out;
    out = kt::run(q(KIT_CMAKE) + " --build " + q(t.file("build")) + " 2>&1", &st);
    ASSERT_EQ(st, 0) << out;

    std::string exe = t.file("build") + "/app";
    EXPECT_EQ(needed(exe).count("libkitwin.so"), 1u) << "linked by name, not by path";
    out = run_app(exe, d + kLibdir, &st);
    expect_ran(out, st);
}

// The Debian packages: the runtime package (library, chart objects, data
// files) and the development package (headers, pkg-config and CMake files,
// the man page), their control data, documents and maintainer scripts, and
// an unpacked copy of both that applications build and run against.
TEST(Install, DebianPackages)
{
    // packages are made of the x86-64 and i386 builds; the sanitizer
    // build's library is for testing only and is never packaged
    if (std::string(KIT_VARIANT_NAME) == "asan")
        GTEST_SKIP() << "the sanitizer build is not packaged";
    kt::TempDir t;
    int st;
    std::string cpack = q(KIT_CPACK) + " -G DEB --config " +
                        q(std::string(KIT_BINARY_DIR) + "/CPackConfig.cmake") + " -B " +
                        q(t.file("pkg")) + " 2>&1";
    std::string out;
    // a build that reads its tables from outside the prefix is not
    // packaged unless asked to be (its library would look for the tables
    // in that place, not where the package puts them)
    bool outside = std::string(KIT_TABLE_DIR).compare(0, kPrefix.size() + 1, kPrefix + "/") != 0;
    if (outside) {
        out = kt::run("env -u KIT_PACKAGE_ANY_TABLES " + cpack, &st);
        EXPECT_NE(st, 0) << out;
        EXPECT_NE(out.find("this build reads the romaji tables from " KIT_TABLE_DIR), std::string::npos)
            << out;
        cpack = "KIT_PACKAGE_ANY_TABLES=1 " + cpack;
    }
    out = kt::run(cpack, &st);
    ASSERT_EQ(st, 0) << out;
    struct Pkg {
        const char *name;
        std::vector<const char *> depends;
        std::vector<std::string> files;
    } pkgs[] = {
        {"libkitwin", {"libc6", "libx11-6", "libxext6", "libwnn0"},
         {kLibdir + "/libkitwin.so", kLibdir + "/chartent.o", std::string(KIT_TABLE_DIR) + "/wnnenvrc",
          std::string(KIT_LIBDIR) + "/icon", kPrefix + "/share/doc/libkitwin/copyright",
          kPrefix + "/share/doc/libkitwin/changelog.gz"}},
        {"libkitwin-dev", {"libkitwin", "libx11-dev", "libxext-dev", "libwnn-dev"},
         {kPrefix + "/include/KITWIN/TK.h", kLibdir + "/pkgconfig/kitwin-charts.pc",
          kPrefix + "/share/man/man3/kitwin.3.gz", kPrefix + "/share/doc/libkitwin-dev/copyright",
          kPrefix + "/share/doc/libkitwin-dev/changelog.gz"}},
    };
    std::string root = t.file("root");
    for (auto &p : pkgs) {
        SCOPED_TRACE(p.name);
        std::string deb = t.file("pkg") + "/" + p.name + "_3.0.15_" KIT_DEB_ARCH ".deb";
        ASSERT_TRUE(exists(deb)) << out;
        std::string ctl = kt::run("dpkg-deb -f " + q(deb) +
                                  " Package Architecture Multi-Arch Depends Maintainer Description");
        EXPECT_NE(ctl.find(std::string("Package: ") + p.name + "\n"), std::string::npos) << ctl;
        EXPECT_NE(ctl.find("Architecture: " KIT_DEB_ARCH "\n"), std::string::npos) << ctl;
        EXPECT_NE(ctl.find("Multi-Arch: same\n"), std::string::npos) << ctl;
        EXPECT_EQ(ctl.find("@localhost"), std::string::npos) << ctl;
        // a summary line and an extended description of several lines
        EXPECT_TRUE(std::regex_search(ctl, std::regex("Description: [^\n]+\n( [^\n]+\n){4,}"))) << ctl;
        std::smatch m;
        ASSERT_TRUE(std::regex_search(ctl, m, std::regex("Depends: ([^\n]*)"))) << ctl;
        std::string deps = m[1];
        for (const char *d : p.depends)
            EXPECT_TRUE(std::regex_search(deps, std::regex(std::string("(^|, )") + d + "( |,|$)")))
                << d << " in " << deps;
        // no ldconfig calls: the library has no SONAME for ldconfig to link
        std::string scripts = kt::run("dpkg-deb -I " + q(deb));
        EXPECT_EQ(scripts.find("postinst"), std::string::npos) << scripts;

        out = kt::run("dpkg-deb -x " + q(deb) + " " + q(root) + " 2>&1", &st);
        ASSERT_EQ(st, 0) << out;
        for (auto &f : p.files)
            EXPECT_TRUE(exists(root + f)) << f;
    }
    // the run-time package brings the kit's fonts along as a recommendation
    EXPECT_NE(kt::run("dpkg-deb -f " + q(t.file("pkg") + "/libkitwin_3.0.15_" KIT_DEB_ARCH ".deb") +
                      " Recommends")
                  .find("xfonts-base"),
              std::string::npos);
    // the man page is a page man can format
    out = kt::run("zcat " + q(root + kPrefix + "/share/man/man3/kitwin.3.gz") +
                      " | MANWIDTH=80 man -l - 2>&1",
                  &st);
    EXPECT_EQ(st, 0) << out;
    EXPECT_NE(out.find("ENVIRONMENT"), std::string::npos) << out;
    // under /usr the library lies where the loader of its architecture looks
    if (kPrefix == "/usr") {
        EXPECT_TRUE(exists(root + "/usr/lib/" KIT_MULTIARCH "/libkitwin.so")) << kLibdir;
    }
    std::string exe = t.file("app");
    out = build_with_pkg_config(root, exe, &st);
    ASSERT_EQ(st, 0) << out;
    out = run_app(exe, root + kLibdir, &st);
    expect_ran(out, st);
}

}  // namespace
