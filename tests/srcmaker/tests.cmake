# The srcmaker tests drive the engine in process and through sgen-run, and
# build what it writes against the kit installed into a temporary prefix
# with cc and gcc (wrapped with the variant's flags), running the programs
# under the emulator in the i386 build.
# The window tests run bin/srcmaker from the builder home tree (in the i386
# build through its emulator wrapper) and drive the question dialog in
# process.
target_link_libraries(test_${name} srcmaker_windows)
add_dependencies(test_${name} sgen-run srcmaker kitwin chartent chartdsp)
if(TARGET brevix_home)
  add_dependencies(test_${name} brevix_home)
endif()
# everything cmake --install puts in place is built before the tests run
if(TARGET kitdocs)
  add_dependencies(test_${name} kitdocs)
endif()
string(REPLACE ";" " " sgen_emulator "${CMAKE_CROSSCOMPILING_EMULATOR}")
set(sgen_cflags "")
if(KIT_VARIANT STREQUAL "m32")
  set(sgen_cflags "-m32")
elseif(KIT_VARIANT STREQUAL "asan")
  set(sgen_cflags "-fsanitize=address,undefined")
endif()
target_compile_definitions(test_${name} PRIVATE
  SGEN_RUN="$<TARGET_FILE:sgen-run>" SGEN_EMULATOR="${sgen_emulator}"
  SGEN_CMAKE="${CMAKE_COMMAND}" SGEN_APP_CFLAGS="${sgen_cflags}"
  SGEN_LIBDIR_NAME="${CMAKE_INSTALL_LIBDIR}" SGEN_HOME="${BREVIX_HOME}")
