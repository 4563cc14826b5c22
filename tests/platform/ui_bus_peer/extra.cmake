# The second program of the window layer's cross-process tests.
add_executable(ui_bus_peer ${CMAKE_CURRENT_LIST_DIR}/ui_bus_peer.cpp)
target_link_libraries(ui_bus_peer PRIVATE plx_platform plx_testing)
add_dependencies(ui_bus_test ui_bus_peer)
