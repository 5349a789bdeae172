# Builds TARGET in BUILD_DIR and succeeds only when the build fails because the header MISSING cannot
# be found: any other outcome (a build that succeeds, or fails for another reason) is a failure.
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${TARGET}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "${TARGET} built: a lower layer can include ${MISSING}")
endif()
string(FIND "${output}" "${MISSING}: No such file or directory" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${TARGET} failed for another reason than the missing ${MISSING}:\n${output}")
endif()
message(STATUS "${MISSING} is out of reach of the lower layer, as it must be")
