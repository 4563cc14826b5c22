# A second process for the named mutex tests.
add_executable(named_mutex_peer ${CMAKE_CURRENT_LIST_DIR}/named_mutex_peer.cpp)
target_link_libraries(named_mutex_peer PRIVATE plx_platform)
if(TARGET named_mutex_test)
  add_dependencies(named_mutex_test named_mutex_peer)
endif()
