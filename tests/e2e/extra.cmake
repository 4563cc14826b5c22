# The program that abuses a running recorder's window bus from outside.
add_executable(window_bus_intruder ${CMAKE_CURRENT_LIST_DIR}/window_bus_intruder.cpp)
target_include_directories(window_bus_intruder PRIVATE ${CMAKE_SOURCE_DIR}/platform/linux)
target_link_libraries(window_bus_intruder PRIVATE plx_device plx_platform)
add_dependencies(recorder_bus_abuse_test window_bus_intruder)
