# cmake -DLANEDASH=<exe> -DWORK=<dir> -DFIRST=<level> -DLAST=<level> -DSEED=<n> -P planned_run_check.cmake
# A planned bot run plays the same whatever ran before it in the process: level LAST played after
# the levels from FIRST on gives the same run line as level LAST played alone.
file(REMOVE_RECURSE "${WORK}")
foreach(range "${FIRST}-${LAST}" "${LAST}-${LAST}")
  execute_process(COMMAND "${LANEDASH}" --headless --autoplay --levels ${range} --seed ${SEED} --ads fill=0
                          --data-dir "${WORK}/${range}"
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "levels ${range} failed (${code}):\n${out}\n${err}")
  endif()
  string(REGEX MATCHALL "\ncareful [^\n]*" lines "\n${out}")
  list(GET lines -1 last_${range})
endforeach()
if(NOT last_${FIRST}-${LAST} STREQUAL last_${LAST}-${LAST})
  message(FATAL_ERROR "level ${LAST} went differently after the levels before it:\nafter:${last_${FIRST}-${LAST}}\nalone:${last_${LAST}-${LAST}}")
endif()
message(STATUS "the same either way:${last_${LAST}-${LAST}}")
