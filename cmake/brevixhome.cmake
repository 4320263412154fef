# The builder home tree, <build>/brevix: what BREVIXHOME names when the
# builder's programs run from this build (bin/ for the programs that start
# each other, libexec/ for tools, the data files under their own names).
#
#   brevix_home_program(TARGET SUBDIR [NAME])
#     copies TARGET's file to <home>/SUBDIR/NAME (NAME defaults to the
#     target's output name) after every build of TARGET.  The names given
#     are kept in the global property BREVIX_HOME_FILES as SUBDIR/NAME.
set(BREVIX_HOME ${CMAKE_BINARY_DIR}/brevix)

function(brevix_home_program target subdir)
  if(ARGC GREATER 2)
    set(name ${ARGV2})
  else()
    set(name $<TARGET_FILE_NAME:${target}>)
  endif()
  set_property(GLOBAL APPEND PROPERTY BREVIX_HOME_FILES ${subdir}/${name})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${BREVIX_HOME}/${subdir}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${target}> ${BREVIX_HOME}/${subdir}/${name}
    VERBATIM)
endfunction()
