# The chart tests link the two chart objects the way an application does,
# with the program's own pr_malloc.
target_link_libraries(test_${name} charts_app)
target_compile_definitions(test_${name} PRIVATE
  KIT_CHARTENT="${CMAKE_BINARY_DIR}/chartent.o" KIT_CHARTDSP="${CMAKE_BINARY_DIR}/chartdsp.o")
