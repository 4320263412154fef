# The builder library's tests link the library; the peer program is a
# second builder process that the message tests start.
target_link_libraries(test_${name} guilib)
target_include_directories(test_${name} PRIVATE ${CMAKE_SOURCE_DIR}/GUIinc)
target_compile_definitions(test_${name} PRIVATE _FILE_OFFSET_BITS=64)

add_executable(guilib_peer ${dir}/peer.c)
target_link_libraries(guilib_peer PRIVATE guilib)
add_dependencies(test_${name} guilib_peer)
string(REPLACE ";" " " guilib_emulator "${CMAKE_CROSSCOMPILING_EMULATOR}")
target_compile_definitions(test_${name} PRIVATE
  GUILIB_PEER="$<TARGET_FILE:guilib_peer>"
  GUILIB_EMULATOR="${guilib_emulator}")
