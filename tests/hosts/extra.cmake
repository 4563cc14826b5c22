# The plxdevice tests run the built tool.
if(TARGET plxdevice_status_test AND TARGET plxdevice)
  add_dependencies(plxdevice_status_test plxdevice)
endif()
