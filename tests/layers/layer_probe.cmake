# One layer check: with the include path INCLUDES ("|"-separated), OWN_HEADER compiles and
# HIGHER_HEADER is not found.
string(REPLACE "|" ";" includes "${INCLUDES}")
set(flags -std=c++20 -fsyntax-only)
foreach(dir IN LISTS includes)
  list(APPEND flags -I${dir})
endforeach()

function(compile header result_var output_var)
  file(WRITE ${PROBE} "#include \"${header}\"\n")
  execute_process(COMMAND ${COMPILER} ${flags} ${PROBE}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(${result_var} ${result} PARENT_SCOPE)
  set(${output_var} "${output}" PARENT_SCOPE)
endfunction()

compile(${OWN_HEADER} result output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${OWN_HEADER} does not compile with its own layer's include path:\n${output}")
endif()
compile(${HIGHER_HEADER} result output)
if(result EQUAL 0)
  message(FATAL_ERROR "${HIGHER_HEADER} of the layer above is visible from ${OWN_HEADER}'s layer")
endif()
# GCC: "x.h: No such file or directory"; Clang: "'x.h' file not found".
if(NOT output MATCHES "${HIGHER_HEADER}(: No such file or directory|' file not found)")
  message(FATAL_ERROR "${HIGHER_HEADER} failed for another reason than not being found:\n${output}")
endif()
message(STATUS "${OWN_HEADER} compiles; ${HIGHER_HEADER} is out of reach")
