# The tests of plxdevice's parts link its library; the daemon's whole-program tests run
# plxdevice itself with the probe program installed on their devices.
file(GLOB_RECURSE host_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*_test.cpp)
foreach(source IN LISTS host_tests)
  get_filename_component(name ${source} NAME_WE)
  target_link_libraries(${name} PRIVATE plx_host_device)
endforeach()

add_executable(notification_probe ${CMAKE_CURRENT_LIST_DIR}/notification_probe.cpp)
target_link_libraries(notification_probe PRIVATE plx_platform)
if(TARGET plxdevice_daemon_test)
  add_dependencies(plxdevice_daemon_test notification_probe plxdevice)
endif()
