# The device libraries' layers hold: each library compiles a header of its own folder with
# its include path, and fails to find one of the layer above it. Each check runs the
# compiler itself on a one-line source (no build of its own in the build folder).
set(layer_chain
  "plx_common:common"
  "plx_recorder_core:recorder/core"
  "plx_recorder_shell:recorder/shell"
  "plx_recorder_help:recorder/help"
  "plx_recorder_alarms:recorder/alarms"
  "plx_recorder_recordscreen:recorder/recordscreen"
  "plx_recorder_home:recorder/home"
  "plx_recorder_resources:recorder/resources"
  "plx_recorder_app:recorder/app")

# layer_header(FOLDER VAR): the first header of device/FOLDER, as it is included.
function(layer_header folder var)
  file(GLOB headers RELATIVE ${CMAKE_SOURCE_DIR}/device ${CMAKE_SOURCE_DIR}/device/${folder}/*.h)
  list(SORT headers)
  list(GET headers 0 first)
  set(${var} ${first} PARENT_SCOPE)
endfunction()

# add_layer_check(LIBRARY FOLDER ABOVE_FOLDER)
function(add_layer_check library folder above)
  layer_header(${folder} own)
  layer_header(${above} higher)
  string(REPLACE "/" "_" probe ${folder})
  string(REPLACE "/" "_" above_name ${above})
  add_test(NAME DeviceLayers.${probe}_cannot_include_${above_name}
    COMMAND ${CMAKE_COMMAND}
      -DCOMPILER=${CMAKE_CXX_COMPILER}
      "-DINCLUDES=$<JOIN:$<TARGET_PROPERTY:${library},INCLUDE_DIRECTORIES>,|>"
      -DOWN_HEADER=${own} -DHIGHER_HEADER=${higher}
      -DPROBE=${CMAKE_CURRENT_BINARY_DIR}/layer_probe_${probe}.cpp
      -P ${CMAKE_CURRENT_LIST_DIR}/layer_probe.cmake)
endfunction()

list(LENGTH layer_chain layer_count)
math(EXPR last "${layer_count} - 2")
foreach(index RANGE ${last})
  math(EXPR next "${index} + 1")
  list(GET layer_chain ${index} entry)
  list(GET layer_chain ${next} above_entry)
  string(REPLACE ":" ";" entry ${entry})
  string(REPLACE ":" ";" above_entry ${above_entry})
  list(GET entry 0 library)
  list(GET entry 1 folder)
  list(GET above_entry 1 above)
  add_layer_check(${library} ${folder} ${above})
endforeach()
# The card tester sees neither the shared code nor the recorder above it.
add_layer_check(plx_flashgauge flashgauge common)
