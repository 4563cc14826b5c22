# The program with windows that the script driver's tests run.
add_executable(ui_script_host ${CMAKE_CURRENT_LIST_DIR}/ui_script_host.cpp)
target_link_libraries(ui_script_host PRIVATE plx_platform)
add_dependencies(script_driver_test ui_script_host)
