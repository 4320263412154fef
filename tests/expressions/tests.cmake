# A C program that evaluates one expression without a display: the error
# report is read from the environment once per process, so each case runs
# in a process of its own.
set(expr_c_include ${CMAKE_CURRENT_BINARY_DIR}/expr_c_include)
foreach(h TK.h Q.h TKusr.h)
  configure_file(${CMAKE_SOURCE_DIR}/inc/${h} ${expr_c_include}/KITWIN/${h} COPYONLY)
endforeach()
add_executable(expr_client ${dir}/expr_client.c)
target_include_directories(expr_client PRIVATE ${expr_c_include})
target_compile_options(expr_client PRIVATE -std=gnu99)
target_link_libraries(expr_client PRIVATE kitwin_app)
add_dependencies(test_${name} expr_client)
string(REPLACE ";" " " expr_c_emulator "${CMAKE_CROSSCOMPILING_EMULATOR}")
target_compile_definitions(test_${name} PRIVATE
  KIT_EXPR_CLIENT="$<TARGET_FILE:expr_client>"
  KIT_C_EMULATOR="${expr_c_emulator}")
