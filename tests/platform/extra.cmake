# A helper program for the card tests: changes a card from another process.
add_executable(fs_card_helper ${CMAKE_CURRENT_LIST_DIR}/fs_card_helper.cpp)
target_link_libraries(fs_card_helper PRIVATE plx_platform)
if(TARGET fs_cards_test)
  add_dependencies(fs_cards_test fs_card_helper)
endif()
