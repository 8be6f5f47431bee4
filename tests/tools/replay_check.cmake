# cmake -DLANEDASH=<exe> -DWORK=<dir> -DARGS="<options>" -P replay_check.cmake
# Runs the game twice, headless, with the same seed and input, recording both runs: the two
# recordings (inputs, the game's event lines, the state digests, the run lines) must be identical.
# Then the first recording is replayed: the replay must check out and print the same run lines.
separate_arguments(args UNIX_COMMAND "${ARGS}")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

foreach(run a b)
  execute_process(COMMAND "${LANEDASH}" --headless ${args} --data-dir "${WORK}/${run}" --record "${WORK}/${run}.json"
                  RESULT_VARIABLE code OUTPUT_VARIABLE out_${run} ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "run ${run} failed (${code}):\n${out_${run}}\n${err}")
  endif()
endforeach()

execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${WORK}/a.json" "${WORK}/b.json" RESULT_VARIABLE same)
if(NOT same EQUAL 0)
  message(FATAL_ERROR "two runs with the same seed and input recorded different games:\n${out_a}\n---\n${out_b}")
endif()

execute_process(COMMAND "${LANEDASH}" --replay "${WORK}/a.json" RESULT_VARIABLE code OUTPUT_VARIABLE replayed
                ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "replay failed (${code}):\n${replayed}\n${err}")
endif()
string(REGEX MATCHALL "\n(careful|hasty|player) [^\n]*" lines_recorded "\n${out_a}")
string(REGEX MATCHALL "\n(careful|hasty|player) [^\n]*" lines_replayed "\n${replayed}")
if(NOT lines_recorded)
  message(FATAL_ERROR "the recorded run printed no run line:\n${out_a}")
endif()
if(NOT lines_recorded STREQUAL lines_replayed)
  message(FATAL_ERROR "the replay ended differently:\nrecorded:${lines_recorded}\nreplayed:${lines_replayed}")
endif()
message(STATUS "recorded and replayed:${lines_recorded}")
