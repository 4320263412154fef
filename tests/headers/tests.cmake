# The public headers compile as C, the way generated code includes them.
add_test(NAME ${KIT_VARIANT}.headers.compile_as_c
  COMMAND ${CMAKE_C_COMPILER} ${CMAKE_C_FLAGS} -std=gnu99 -Wall -Wextra -Werror -fsyntax-only
          -I${CMAKE_SOURCE_DIR}/inc ${dir}/compile_c.c)
