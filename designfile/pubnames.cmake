# The names that the public headers define (with what they include), which
# generated C source must not use as names of its own: their macros into
# pubnames.inc, and the functions, typedef names, external variables and
# enumeration constants they declare (remove, select, Window, Font, stdin
# ...) into pubdecls.inc, and those of them a callback cannot be named
# into pubclash.inc, as C string literals; made again when the headers
# change.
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

# Of those, the names a callback cannot take: the source declares a
# callback as "extern int NAME();", which the compiler refuses beside a
# type, a variable, a constant or a function of another type (exit, free,
# printf).  One compile of every declaration, a line each, tells them
# apart: the lines it reports errors on.
set(_cb_src "${CMAKE_CURRENT_BINARY_DIR}/pubcallbacks.c")
set(_cb_text "#include \"TKusr.h\"\n")
foreach(_n ${_pub_decl})
  string(APPEND _cb_text "extern int ${_n}();\n")
endforeach()
file(WRITE "${_cb_src}" "${_cb_text}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C
          ${CMAKE_C_COMPILER} -std=gnu99 -fsyntax-only -fmax-errors=0 -w
          -I${CMAKE_SOURCE_DIR}/inc "${_cb_src}"
  OUTPUT_VARIABLE _cb_out ERROR_VARIABLE _cb_out RESULT_VARIABLE _cb_rc)
string(REGEX MATCHALL "pubcallbacks\\.c:[0-9]+:[0-9]+: error" _cb_errs "${_cb_out}")
set(_cb_lines "")
foreach(_e ${_cb_errs})
  string(REGEX REPLACE "^pubcallbacks\\.c:([0-9]+):.*" "\\1" _line "${_e}")
  list(APPEND _cb_lines "${_line}")
endforeach()
list(REMOVE_DUPLICATES _cb_lines)
if(_cb_rc EQUAL 0)
  set(_cb_lines "")
elseif(NOT _cb_lines)
  message(FATAL_ERROR "cannot sort the declared names of the public headers")
endif()
set(_cb_out_text "")
foreach(_line ${_cb_lines})
  math(EXPR _i "${_line} - 2")
  if(_i GREATER_EQUAL 0)
    list(GET _pub_decl ${_i} _n)
    string(APPEND _cb_out_text "\"${_n}\",\n")
  endif()
endforeach()
file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/pubclash.inc.new" "${_cb_out_text}")
configure_file("${CMAKE_CURRENT_BINARY_DIR}/pubclash.inc.new"
               "${CMAKE_CURRENT_BINARY_DIR}/pubclash.inc" COPYONLY)
configure_file("${CMAKE_CURRENT_BINARY_DIR}/pubdecls.inc.new"
               "${CMAKE_CURRENT_BINARY_DIR}/pubdecls.inc" COPYONLY)
file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/pubnames.inc.new" "${_pub_out}")
configure_file("${CMAKE_CURRENT_BINARY_DIR}/pubnames.inc.new"
               "${CMAKE_CURRENT_BINARY_DIR}/pubnames.inc" COPYONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             "${CMAKE_SOURCE_DIR}/inc/TK.h" "${CMAKE_SOURCE_DIR}/inc/TKusr.h"
             "${CMAKE_SOURCE_DIR}/inc/Q.h")
