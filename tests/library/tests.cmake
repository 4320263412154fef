# What the install tests need to stage the library, build applications
# against the staged copy the way an application's developer would, and
# run them (under the emulator in the i386 build).
string(REPLACE ";" " " library_emulator "${CMAKE_CROSSCOMPILING_EMULATOR}")
set(library_cflags "")
if(KIT_VARIANT STREQUAL "m32")
  set(library_cflags "-m32")
elseif(KIT_VARIANT STREQUAL "asan")
  set(library_cflags "-fsanitize=address,undefined")
endif()
target_compile_definitions(test_${name} PRIVATE
  KIT_CMAKE="${CMAKE_COMMAND}" KIT_CPACK="${CMAKE_CPACK_COMMAND}"
  KIT_CC="${CMAKE_C_COMPILER}" KIT_APP_CFLAGS="${library_cflags}"
  KIT_TOOLCHAIN="${CMAKE_TOOLCHAIN_FILE}" KIT_EMULATOR="${library_emulator}"
  KIT_INSTALL_PREFIX="${CMAKE_INSTALL_PREFIX}" KIT_INSTALL_LIBDIR="${CMAKE_INSTALL_LIBDIR}"
  KIT_DEB_ARCH="${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}" KIT_MULTIARCH="${CMAKE_LIBRARY_ARCHITECTURE}")
# everything cmake --install puts in place is built before the tests run
add_dependencies(test_${name} chartent chartdsp kitdocs)
