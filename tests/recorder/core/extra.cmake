# Helper programs of the recording tests, and the one long real-time recording check.
set(recording_dir ${CMAKE_CURRENT_LIST_DIR})

add_executable(plx_busy_cores ${recording_dir}/recording_busy_cores.cpp)
target_link_libraries(plx_busy_cores PRIVATE Threads::Threads)

add_executable(plx_record_until_killed ${recording_dir}/recording_until_killed.cpp)
target_link_libraries(plx_record_until_killed PRIVATE plx_device plx_testing)
add_dependencies(recording_crash_test plx_record_until_killed)

add_executable(recording_realtime_long ${recording_dir}/recording_realtime_long.cpp)
target_link_libraries(recording_realtime_long
  PRIVATE plx_device plx_testing GTest::gtest_main GTest::gmock)
target_compile_definitions(recording_realtime_long PRIVATE
  PLX_BIN_DIR="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
add_dependencies(recording_realtime_long plx_busy_cores)
add_test(NAME RecordingRealtime.SixtySecondsWithEveryCoreBusy COMMAND recording_realtime_long)
# Alone, since it loads every core; about 65 s.
set_tests_properties(RecordingRealtime.SixtySecondsWithEveryCoreBusy PROPERTIES
  LABELS long TIMEOUT 300 RUN_SERIAL TRUE)
