# The names that the public headers define (with what they include), which
# generated C source must not use as names of its own: their macros into
# pubnames.inc, and the functions, typedef names, external variables and
# enumeration constants they declare (remove, select, Window, Font, stdin
# ...) into pubdecls.inc, as C string literals; made again when the
# headers change.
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

# The declared names, read from the preprocessed headers: an identifier
# followed by "(" (functions; a call inside an inline function names a
# declared function too), the last name of a typedef or extern statement
# without braces (or the name of a function-pointer typedef), and the
# constants of an enumeration.  Struct members and parameters are never
# taken.  ";" would split CMake's lists: it becomes "@" first.
execute_process(
  COMMAND ${CMAKE_C_COMPILER} -E -P -I${CMAKE_SOURCE_DIR}/inc "${_pub_src}"
  OUTPUT_VARIABLE _pub_text RESULT_VARIABLE _pub_rc ERROR_QUIET)
if(NOT _pub_rc EQUAL 0)
  message(FATAL_ERROR "cannot preprocess the public headers")
endif()
string(REPLACE ";" "@" _pub_text "${_pub_text}")
set(_id "[A-Za-z_][A-Za-z0-9_]*")
set(_sp "[ \t\n]*")
set(_pub_decl "")
string(REGEX MATCHALL "${_id}${_sp}\\(" _m "${_pub_text}")
foreach(_l ${_m})
  string(REGEX REPLACE "${_sp}\\($" "" _n "${_l}")
  list(APPEND _pub_decl "${_n}")
endforeach()
string(REGEX MATCHALL "(typedef|extern)[^@{}]*@" _m "${_pub_text}")
foreach(_l ${_m})
  if(_l MATCHES "^typedef" AND _l MATCHES "\\(${_sp}\\*${_sp}(${_id})${_sp}\\)")
    list(APPEND _pub_decl "${CMAKE_MATCH_1}")
  elseif(_l MATCHES "(${_id})${_sp}(\\[[^]]*\\]${_sp})*@$")
    list(APPEND _pub_decl "${CMAKE_MATCH_1}")
  endif()
endforeach()
string(REGEX MATCHALL "enum${_sp}[A-Za-z0-9_]*${_sp}{[^}]*}" _m "${_pub_text}")
foreach(_l ${_m})
  string(REGEX REPLACE "^enum[^{]*{" "" _body "${_l}")
  string(REGEX MATCHALL "(^|,)${_sp}${_id}" _els "${_body}")
  foreach(_e ${_els})
    string(REGEX MATCH "${_id}$" _n "${_e}")
    list(APPEND _pub_decl "${_n}")
  endforeach()
endforeach()
list(REMOVE_DUPLICATES _pub_decl)
list(SORT _pub_decl)
set(_decl_out "")
foreach(_n ${_pub_decl})
  string(APPEND _decl_out "\"${_n}\",\n")
endforeach()
file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/pubdecls.inc.new" "${_decl_out}")
configure_file("${CMAKE_CURRENT_BINARY_DIR}/pubdecls.inc.new"
               "${CMAKE_CURRENT_BINARY_DIR}/pubdecls.inc" COPYONLY)
file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/pubnames.inc.new" "${_pub_out}")
configure_file("${CMAKE_CURRENT_BINARY_DIR}/pubnames.inc.new"
               "${CMAKE_CURRENT_BINARY_DIR}/pubnames.inc" COPYONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             "${CMAKE_SOURCE_DIR}/inc/TK.h" "${CMAKE_SOURCE_DIR}/inc/TKusr.h"
             "${CMAKE_SOURCE_DIR}/inc/Q.h")
