# The record/playback screen opened on its own, for the window tests and screenshots.
add_executable(record_screen_host ${CMAKE_CURRENT_LIST_DIR}/record_screen_host.cpp)
target_link_libraries(record_screen_host PRIVATE plx_device)
add_dependencies(record_screen_window_test record_screen_host)
