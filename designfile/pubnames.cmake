# The macro names that the public headers define (with what they include),
# which generated C source must not use as names of its own: written as C
# string literals into pubnames.inc, made again when the headers change.
set(_pub_src "${CMAKE_CURRENT_BINARY_DIR}/pubnames.c")
file(WRITE "${_pub_src}" "#include \"TKusr.h\"\n")
execute_process(
  COMMAND ${CMAKE_C_COMPILER} -E -dM -I${CMAKE_SOURCE_DIR}/inc "${_pub_src}"
  OUTPUT_VARIABLE _pub_macros RESULT_VARIABLE _pub_rc ERROR_QUIET)
if(NOT _pub_rc EQUAL 0)
  message(FATAL_ERROR "cannot list the macros of the public headers")
endif()
string(REGEX MATCHALL "#define [A-Za-z_][A-Za-z0-9_]*" _pub_lines "${_pub_macros}")
set(_pub_out "")
foreach(_l ${_pub_lines})
  string(SUBSTRING "${_l}" 8 -1 _n)
  string(APPEND _pub_out "\"${_n}\",\n")
endforeach()
file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/pubnames.inc.new" "${_pub_out}")
configure_file("${CMAKE_CURRENT_BINARY_DIR}/pubnames.inc.new"
               "${CMAKE_CURRENT_BINARY_DIR}/pubnames.inc" COPYONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             "${CMAKE_SOURCE_DIR}/inc/TK.h" "${CMAKE_SOURCE_DIR}/inc/TKusr.h"
             "${CMAKE_SOURCE_DIR}/inc/Q.h")
