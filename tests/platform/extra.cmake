# A helper program for the card tests: changes a card from another process.
add_executable(fs_card_helper ${CMAKE_CURRENT_LIST_DIR}/fs_card_helper.cpp)
target_link_libraries(fs_card_helper PRIVATE plx_platform)
if(TARGET fs_cards_test)
  add_dependencies(fs_cards_test fs_card_helper)
endif()

# The window bus tests reach the Linux implementation and run a second process.
add_executable(window_bus_peer ${CMAKE_CURRENT_LIST_DIR}/window_bus_peer.cpp)
target_include_directories(window_bus_peer PRIVATE ${CMAKE_SOURCE_DIR}/platform/linux)
target_link_libraries(window_bus_peer PRIVATE plx_platform)
target_include_directories(window_bus_test PRIVATE ${CMAKE_SOURCE_DIR}/platform/linux)
add_dependencies(window_bus_test window_bus_peer)

# The store's file tests reach its SQLite opening and run a second process.
target_include_directories(store_files_test PRIVATE ${CMAKE_SOURCE_DIR}/platform/linux)
target_link_libraries(store_files_test PRIVATE SQLite::SQLite3)

# The device's LEDs are the Linux implementation's file in the run folder.
target_include_directories(device_leds_test PRIVATE ${CMAKE_SOURCE_DIR}/platform/linux)
target_link_libraries(device_leds_test PRIVATE Qt6::Core)
