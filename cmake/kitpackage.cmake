# The Debian packages of the kit, made by cpack from what cmake --install
# puts in place, one pair per architecture:
#   libkitwin      the library, the chart objects, the romaji tables, the
#                  Wnn environment file and the panel icon (component runtime)
#   libkitwin-dev  headers, pkg-config and CMake files, the man page
#                  kitwin(3) (component dev)
# each with its copyright file and changelog.  Both are Multi-Arch: same
# (cmake/deb-multiarch.cmake), so the amd64 and i386 pairs install side by
# side.  Included by the root CMakeLists.txt just before CPack.

# The maintainer: the packages' Maintainer field, the copyright file's
# contact and the changelog's signature all come from this one setting.
# The terms the packages are distributed under are the copyright file's
# (docs/debian/copyright.in), and only there.
set(KIT_MAINTAINER "Brevix developers <brevix@example.org>" CACHE STRING
  "Maintainer field of the Debian packages")

# ---- documents: the man page, and per package copyright and changelog
# (compressed with gzip -n, so that both architectures ship the same bytes)
set(KIT_DOC_BUILD ${CMAKE_BINARY_DIR}/pkgdoc)
file(MAKE_DIRECTORY ${KIT_DOC_BUILD})
configure_file(${CMAKE_SOURCE_DIR}/docs/debian/changelog.in ${KIT_DOC_BUILD}/changelog @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/docs/debian/copyright.in ${KIT_DOC_BUILD}/copyright @ONLY)
add_custom_command(OUTPUT ${KIT_DOC_BUILD}/changelog.gz
  COMMAND gzip -9nc ${KIT_DOC_BUILD}/changelog > ${KIT_DOC_BUILD}/changelog.gz
  DEPENDS ${KIT_DOC_BUILD}/changelog)
add_custom_command(OUTPUT ${KIT_DOC_BUILD}/kitwin.3.gz
  COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/docs/kitwin.3 > ${KIT_DOC_BUILD}/kitwin.3.gz
  DEPENDS ${CMAKE_SOURCE_DIR}/docs/kitwin.3)
add_custom_target(kitdocs ALL DEPENDS ${KIT_DOC_BUILD}/changelog.gz ${KIT_DOC_BUILD}/kitwin.3.gz)

install(FILES ${KIT_DOC_BUILD}/kitwin.3.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man3 COMPONENT dev)
foreach(pair runtime:libkitwin dev:libkitwin-dev)
  string(REPLACE ":" ";" pair ${pair})
  list(GET pair 0 comp)
  list(GET pair 1 pkg)
  install(FILES ${KIT_DOC_BUILD}/copyright ${KIT_DOC_BUILD}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${pkg} COMPONENT ${comp})
endforeach()

install(FILES ${CMAKE_SOURCE_DIR}/docs/debian/lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME libkitwin COMPONENT runtime)

# ---- a build that reads its data files from elsewhere cannot be packaged:
# its library would look for the romaji tables there, not where the
# package puts them.  (KIT_PACKAGE_ANY_TABLES=1 in the environment lets
# the suite look at such a build's packages all the same.)
set(KIT_PACKAGE_CHECK ${CMAKE_BINARY_DIR}/kitpackage-check.cmake)
cmake_path(IS_PREFIX CMAKE_INSTALL_PREFIX "${KIT_TABLE_DIR}" NORMALIZE kit_tables_inside)
file(WRITE ${KIT_PACKAGE_CHECK} "# written by cmake/kitpackage.cmake: run by cpack before it packages\n")
if(NOT kit_tables_inside)
  file(APPEND ${KIT_PACKAGE_CHECK}
    "if(NOT \"\$ENV{KIT_PACKAGE_ANY_TABLES}\" STREQUAL \"1\")\n"
    "message(FATAL_ERROR \"this build reads the romaji tables from ${KIT_TABLE_DIR}, \"\n"
    "  \"outside the install prefix ${CMAKE_INSTALL_PREFIX}; package a build configured \"\n"
    "  \"without KIT_TABLE_DIR (make package does that)\")\n"
    "endif()\n")
endif()

# ---- CPack
set(CPACK_GENERATOR DEB)
# (make install and cpack take the build as it stands, instead of first
# walking every target of the tree)
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_PACKAGE_NAME libkitwin)
set(CPACK_PACKAGE_VERSION ${KITWIN_VERSION})
set(CPACK_PACKAGE_VENDOR Brevix)
set(CPACK_PACKAGE_CONTACT "${KIT_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KIT_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime dev)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${KIT_PACKAGE_CHECK})
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/deb-multiarch.cmake)
if(KIT_VARIANT STREQUAL "m32")
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE i386)
else()
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
endif()
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME libkitwin)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
# the library's own needs (the C library), and what every application
# built on it loads beside it: Xlib, the X extension library and the Wnn
# client library.  The fonts of the kit's built-in font tables come with
# xfonts-base, which apt installs with it as a recommendation (Debian
# keeps font packages out of Depends).
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_DEPENDS "libx11-6, libxext6, libwnn0")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_RECOMMENDS "xfonts-base")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SUGGESTS "freewnn-jserver, kinput2-wnn")
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION
"toolkit for Japanese-language X11 applications (runtime)
kitwin is a GUI toolkit on Xlib with a C interface: applications open
panels, enter typed objects into them (texts, drawings, images, buttons,
menus, scroll bars, tables, lists, canvases, single-line and multi-line
text and typed data fields), install callbacks and run one event loop.
Text fields take Japanese input through kana-kanji conversion on a Wnn
server (freewnn-jserver) or through an X input method.

This package holds the shared library, the chart objects chartent.o and
chartdsp.o, the romaji tables, a Wnn environment file and the default
panel icon.

Note: the library has no SONAME by design (applications link it as
-lkitwin and record libkitwin.so), so there is no versioned library
package name and no development symlink.")

set(CPACK_DEBIAN_DEV_PACKAGE_NAME libkitwin-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS
  "libkitwin (= ${KITWIN_VERSION}), libx11-dev, libxext-dev, libwnn-dev")
set(CPACK_DEBIAN_DEV_PACKAGE_SUGGESTS "pkg-config")
set(CPACK_COMPONENT_DEV_DESCRIPTION
"toolkit for Japanese-language X11 applications (development files)
kitwin is a GUI toolkit on Xlib with a C interface: applications open
panels, enter typed objects into them, install callbacks and run one
event loop; text fields take Japanese input through a Wnn server or an
X input method.

This package holds the headers (#include <KITWIN/TK.h>), the pkg-config
files kitwin and kitwin-charts, the CMake package (find_package(kitwin):
kitwin::kitwin and kitwin::charts) and the reference page kitwin(3).
Applications link -lkitwin -lX11 -lXext -lwnn -lm.")
