# The design-file tests link designfile and run its tool brevix-design from
# the builder home tree as a child process (in the i386 build the home
# tree's entry runs it through the emulator); the header check compiles a
# C program with cc against the public headers installed into a temporary
# prefix.
target_link_libraries(test_${name} designfile)
# the save tests compile generated sources against the home tree's
# headers and link them with its kitwin, built as this variant builds
add_dependencies(test_${name} brevix-design brevix_home)
set(df_cc_flags "")
if(KIT_VARIANT STREQUAL "asan")
  set(df_cc_flags "-fsanitize=address,undefined")
endif()
target_compile_definitions(test_${name} PRIVATE
  DF_TOOL="${BREVIX_HOME}/libexec/brevix-design" DF_HOME="${BREVIX_HOME}"
  DF_CC_FLAGS="${df_cc_flags}")
target_include_directories(test_${name} PRIVATE ${CMAKE_SOURCE_DIR}/designfile)
