# The record-file tests link the builder library.
target_link_libraries(test_${name} guilib)
target_include_directories(test_${name} PRIVATE ${CMAKE_SOURCE_DIR}/GUIinc)
target_compile_definitions(test_${name} PRIVATE _FILE_OFFSET_BITS=64)
