# The chart tests link the two chart objects the way an application does,
# with the program's own pr_malloc.
target_link_libraries(test_${name} charts_app)
target_compile_definitions(test_${name} PRIVATE
  KIT_CHARTENT="${CMAKE_BINARY_DIR}/chartent.o" KIT_CHARTDSP="${CMAKE_BINARY_DIR}/chartdsp.o")
# every free() of the chart objects and the tests is seen by the test
# allocator, which so knows which of its blocks are still kept
target_link_options(test_${name} PRIVATE -Wl,--wrap=free)

# The C chart application: built with the C compiler against the headers
# as they are installed (KITWIN/TK.h, KITWIN/TKgraph.h), linking the two
# chart objects, kitwin and the rest as applications do, with nothing
# left undefined in the library.
set(charts_c_include ${CMAKE_CURRENT_BINARY_DIR}/charts_c_include)
foreach(h TK.h Q.h TKusr.h TKgraph.h)
  configure_file(${CMAKE_SOURCE_DIR}/inc/${h} ${charts_c_include}/KITWIN/${h} COPYONLY)
endforeach()
add_executable(chart_c_client ${dir}/c_chart.c)
target_include_directories(chart_c_client PRIVATE ${charts_c_include})
target_compile_options(chart_c_client PRIVATE -std=gnu99 -Wall -Wextra)
target_link_libraries(chart_c_client PRIVATE charts_app)
target_link_options(chart_c_client PRIVATE -Wl,--no-allow-shlib-undefined)
add_dependencies(test_${name} chart_c_client)
string(REPLACE ";" " " charts_c_emulator "${CMAKE_CROSSCOMPILING_EMULATOR}")
target_compile_definitions(test_${name} PRIVATE
  KIT_CHART_C_CLIENT="$<TARGET_FILE:chart_c_client>"
  KIT_C_EMULATOR="${charts_c_emulator}")

# The gallery test runs the chart example of the same build.
add_dependencies(test_${name} charts)
