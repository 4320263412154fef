# designfile's process tests: its panel driven in this process, and the
# real programs of the build's home tree as child processes.
target_link_libraries(test_${name} designfile guilib)
target_include_directories(test_${name} PRIVATE ${CMAKE_SOURCE_DIR}/GUIinc ${CMAKE_SOURCE_DIR}/tests/builder)
add_dependencies(test_${name} designfile_program designmain ceditpeer brevix-design brevix_home)
