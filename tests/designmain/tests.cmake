# designmain's tests link its library and drive the hub in process.
target_link_libraries(test_${name} designmain_lib)
