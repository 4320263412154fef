# The first program's tests build examples/first.c against a staged
# install (with pkg-config and with find_package) and run the in-tree
# program (under the emulator in the i386 build).
string(REPLACE ";" " " first_emulator "${CMAKE_CROSSCOMPILING_EMULATOR}")
set(first_cflags "")
if(KIT_VARIANT STREQUAL "m32")
  set(first_cflags "-m32")
elseif(KIT_VARIANT STREQUAL "asan")
  set(first_cflags "-fsanitize=address,undefined")
endif()
target_compile_definitions(test_${name} PRIVATE
  KIT_FIRST="$<TARGET_FILE:first>" KIT_EMULATOR="${first_emulator}"
  KIT_CMAKE="${CMAKE_COMMAND}" KIT_CC="${CMAKE_C_COMPILER}" KIT_APP_CFLAGS="${first_cflags}"
  KIT_TOOLCHAIN="${CMAKE_TOOLCHAIN_FILE}"
  KIT_INSTALL_PREFIX="${CMAKE_INSTALL_PREFIX}" KIT_INSTALL_LIBDIR="${CMAKE_INSTALL_LIBDIR}")
add_dependencies(test_${name} first chartent chartdsp kitdocs)
