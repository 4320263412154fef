# The builder home tree, <build>/brevix: what BREVIXHOME names when the
# builder's programs run from this build.
#
#   bin/             the programs that start each other
#   libexec/         tools
#   raster/Brevix    designmain's icon (and the other data files the
#                    programs read under BREVIXHOME)
#   include/KITWIN/  TK.h, Q.h, TKusr.h, and lib/libkitwin.so: generated
#                    sources compile and link against the kit as installed
#
# In the i386 build the programs cannot run directly (the kernel has no
# IA-32 emulation): the real binaries lie under .i386/, and each entry of
# bin/ and libexec/ is a small script that runs its binary through the
# build's emulator, keeping its own name as argv[0].
#
#   brevix_home_program(TARGET SUBDIR [NAME])
#     copies TARGET's file to <home>/SUBDIR/NAME (NAME defaults to the
#     target's output name) after every build of TARGET.  The names given
#     are kept in the global property BREVIX_HOME_FILES as SUBDIR/NAME.
#
# The target "builder" builds the home tree and every program copied into
# it, and nothing else: what running the builder needs.
set(BREVIX_HOME ${CMAKE_BINARY_DIR}/brevix)
set(BREVIX_HOME_REAL ${BREVIX_HOME}/.i386)
add_custom_target(builder)

function(brevix_home_program target subdir)
  if(ARGC GREATER 2)
    set(name ${ARGV2})
  elseif(KIT_VARIANT STREQUAL "m32")
    # the wrapper is written at configure time: it needs the name now
    get_target_property(name ${target} OUTPUT_NAME)
    if(NOT name)
      set(name ${target})
    endif()
  else()
    set(name $<TARGET_FILE_NAME:${target}>)
  endif()
  set_property(GLOBAL APPEND PROPERTY BREVIX_HOME_FILES ${subdir}/${name})
  add_dependencies(builder ${target})
  if(KIT_VARIANT STREQUAL "m32")
    string(REPLACE ";" " " emulator "${CMAKE_CROSSCOMPILING_EMULATOR}")
    set(real ${BREVIX_HOME_REAL}/${subdir}/${name})
    set(stage ${CMAKE_BINARY_DIR}/brevix-wrappers/${subdir})
    file(WRITE ${stage}/${name}
      "#!/bin/sh\n# runs the i386 program through the emulator, under this name\n"
      "exec ${emulator} -0 \"$0\" '${real}' \"$@\"\n")
    file(COPY ${stage}/${name} DESTINATION ${BREVIX_HOME}/${subdir}
      FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
      WORLD_READ WORLD_EXECUTE)
    set(destdir ${BREVIX_HOME_REAL}/${subdir})
    set(dest ${real})
  else()
    set(destdir ${BREVIX_HOME}/${subdir})
    set(dest ${BREVIX_HOME}/${subdir}/${name})
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${destdir}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${target}> ${dest}
    VERBATIM)
endfunction()

# The kit as installed, and the data files, after every build of kitwin.
add_custom_target(brevix_home ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${BREVIX_HOME}/bin ${BREVIX_HOME}/libexec
    ${BREVIX_HOME}/include/KITWIN ${BREVIX_HOME}/lib ${BREVIX_HOME}/raster
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/inc/TK.h
    ${CMAKE_SOURCE_DIR}/inc/Q.h ${CMAKE_SOURCE_DIR}/inc/TKusr.h ${BREVIX_HOME}/include/KITWIN
  COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:kitwin> ${BREVIX_HOME}/lib/libkitwin.so
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/designmain/raster/Brevix
    ${BREVIX_HOME}/raster/Brevix
  DEPENDS kitwin
  COMMENT "Builder home tree ${BREVIX_HOME}"
  VERBATIM)
add_dependencies(builder brevix_home)
