# The messages folder's C program: a program whose timer still ticks when
# it ends (see timer_program.c), started by the timer tests.
add_executable(timer_program ${dir}/timer_program.c)
target_include_directories(timer_program PRIVATE ${CMAKE_SOURCE_DIR}/inc)
target_compile_options(timer_program PRIVATE -std=gnu99)
target_link_libraries(timer_program PRIVATE kitwin_app)
add_dependencies(test_${name} timer_program)

# how the tests start it: under the emulator in the i386 build
string(REPLACE ";" " " timer_program_emulator "${CMAKE_CROSSCOMPILING_EMULATOR}")
target_compile_definitions(test_${name} PRIVATE
  KIT_TIMER_PROGRAM="$<TARGET_FILE:timer_program>"
  KIT_TIMER_EMULATOR="${timer_program_emulator}")

# A program of one panel that answers messages and ends as told (see
# queue_program.c), started by the payload queue tests.
add_executable(queue_program ${dir}/queue_program.c)
target_include_directories(queue_program PRIVATE ${CMAKE_SOURCE_DIR}/inc)
target_compile_options(queue_program PRIVATE -std=gnu99)
target_link_libraries(queue_program PRIVATE kitwin_app)
add_dependencies(test_${name} queue_program)
target_compile_definitions(test_${name} PRIVATE
  KIT_QUEUE_PROGRAM="$<TARGET_FILE:queue_program>")

# A program that sends payloads to a window, from a panel or without one,
# and ends at once (see sender_program.c), started by the payload tests.
add_executable(sender_program ${dir}/sender_program.c)
target_include_directories(sender_program PRIVATE ${CMAKE_SOURCE_DIR}/inc)
target_compile_options(sender_program PRIVATE -std=gnu99)
target_link_libraries(sender_program PRIVATE kitwin_app)
add_dependencies(test_${name} sender_program)
target_compile_definitions(test_${name} PRIVATE
  KIT_SENDER_PROGRAM="$<TARGET_FILE:sender_program>")
