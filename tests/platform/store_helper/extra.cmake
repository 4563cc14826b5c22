# The second process of the object store's multi-process tests.
add_executable(store_helper ${CMAKE_CURRENT_LIST_DIR}/store_helper.cpp)
target_link_libraries(store_helper PRIVATE plx_platform SQLite::SQLite3)
foreach(test IN ITEMS store_processes_test store_notify_test store_files_test
                     recorder_store_test)
  if(TARGET ${test})
    add_dependencies(${test} store_helper)
  endif()
endforeach()
