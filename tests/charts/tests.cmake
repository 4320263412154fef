# The chart tests link the two chart objects the way an application does,
# with the program's own pr_malloc.
target_link_libraries(test_${name} charts_app)
target_compile_definitions(test_${name} PRIVATE
  KIT_CHARTENT="${CMAKE_BINARY_DIR}/chartent.o" KIT_CHARTDSP="${CMAKE_BINARY_DIR}/chartdsp.o")
# every free() of the chart objects and the tests is seen by the test
# allocator, which so knows which of its blocks are still kept
target_link_options(test_${name} PRIVATE -Wl,--wrap=free)
