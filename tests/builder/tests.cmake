# The builder's process tests run the real programs from the build's home
# tree: designmain, and the protocol peer in the child slots.
target_link_libraries(test_${name} guilib)
target_include_directories(test_${name} PRIVATE ${CMAKE_SOURCE_DIR}/GUIinc)
add_dependencies(test_${name} designmain ceditpeer brevix_home)
