# The core folder's C program: an application in plain C built with the C
# compiler against the headers as they are installed (KITWIN/TK.h), linked
# the way applications link, with nothing left undefined in the library.
set(core_c_include ${CMAKE_CURRENT_BINARY_DIR}/core_c_include)
foreach(h TK.h Q.h TKusr.h)
  if(EXISTS ${CMAKE_SOURCE_DIR}/inc/${h})
    configure_file(${CMAKE_SOURCE_DIR}/inc/${h} ${core_c_include}/KITWIN/${h} COPYONLY)
  endif()
endforeach()

add_executable(core_c_client ${dir}/c_client.c)
target_include_directories(core_c_client PRIVATE ${core_c_include})
target_compile_options(core_c_client PRIVATE -std=gnu99)
target_link_libraries(core_c_client PRIVATE kitwin_app)
target_link_options(core_c_client PRIVATE -Wl,--no-allow-shlib-undefined)
add_dependencies(core_c_client kitwin)
add_dependencies(test_${name} core_c_client)

# how the tests start it: under the emulator in the i386 build
string(REPLACE ";" " " core_c_emulator "${CMAKE_CROSSCOMPILING_EMULATOR}")
target_compile_definitions(test_${name} PRIVATE
  KIT_C_CLIENT="$<TARGET_FILE:core_c_client>"
  KIT_C_EMULATOR="${core_c_emulator}")
