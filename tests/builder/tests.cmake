# The builder's process tests run the real programs from the build's home
# tree: designmain, and the protocol peer in the child slots.
target_link_libraries(test_${name} guilib)
target_include_directories(test_${name} PRIVATE ${CMAKE_SOURCE_DIR}/GUIinc)
add_dependencies(test_${name} designmain ceditpeer brevix_home)
# The end-to-end test runs the real designfile, propedit and srcmaker too,
# reads propedit's panel layout from its descriptors, and builds what
# srcmaker writes with the variant's compiler flags.
target_link_libraries(test_${name} propedit_lib)
add_dependencies(test_${name} builder)
target_include_directories(test_${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/srcmaker)
string(REPLACE ";" " " e2e_emulator "${CMAKE_CROSSCOMPILING_EMULATOR}")
set(e2e_cflags "")
if(KIT_VARIANT STREQUAL "m32")
  set(e2e_cflags "-m32")
elseif(KIT_VARIANT STREQUAL "asan")
  set(e2e_cflags "-fsanitize=address,undefined")
endif()
target_compile_definitions(test_${name} PRIVATE SGEN_HOME="${BREVIX_HOME}"
  E2E_APP_CFLAGS="${e2e_cflags}" E2E_EMULATOR="${e2e_emulator}")
