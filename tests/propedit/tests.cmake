# propedit's tests link its library and drive it in process; the process
# tests run designmain and propedit from the build's home tree.
target_link_libraries(test_${name} propedit_lib)
add_dependencies(test_${name} propedit designmain ceditpeer brevix_home)
