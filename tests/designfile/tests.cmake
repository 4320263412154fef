# The design-file tests link designfile and run its tool brevix-design from
# the builder home tree as a child process (in the i386 build the home
# tree's entry runs it through the emulator); the header check compiles a
# C program with cc against the public headers installed into a temporary
# prefix.
target_link_libraries(test_${name} designfile)
add_dependencies(test_${name} brevix-design)
target_compile_definitions(test_${name} PRIVATE
  DF_TOOL="${BREVIX_HOME}/libexec/brevix-design" DF_HOME="${BREVIX_HOME}")
target_include_directories(test_${name} PRIVATE ${CMAKE_SOURCE_DIR}/designfile)
