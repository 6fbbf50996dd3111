# The virtual host's part of the native build: the host of the tests, the
# fuzzers and the benchmarks, a virtual clock and a schedule of keys in place
# of a window, as the layer dusk_virtual_host. It has no program of its own:
# the tests, fuzz/ and bench/ are its programs.
add_library(dusk_virtual_host STATIC ${CMAKE_CURRENT_LIST_DIR}/virtual_host.cpp)
dusk_layer(dusk_virtual_host virtual)
target_link_libraries(dusk_virtual_host PUBLIC dusk_platform dusk_host_shared Threads::Threads)
# The tests include it from the root of the tree, as they include everything.
target_include_directories(dusk_virtual_host INTERFACE ${DUSK_SOURCE_ROOT})
