# The demo test runs the demo program of the same build (under the
# emulator in the i386 build).
string(REPLACE ";" " " demo_emulator "${CMAKE_CROSSCOMPILING_EMULATOR}")
target_compile_definitions(test_${name} PRIVATE KIT_DEMO="$<TARGET_FILE:demo>"
  KIT_DEMO_EMULATOR="${demo_emulator}")
add_dependencies(test_${name} demo)
