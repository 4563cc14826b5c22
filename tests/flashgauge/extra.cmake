# The whole-program tests run the card tester on a device that plxdevice made.
if(TARGET flashgauge_program_test AND TARGET Flashgauge)
  add_dependencies(flashgauge_program_test Flashgauge plxdevice)
endif()
