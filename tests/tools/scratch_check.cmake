# cmake -DLANEDASH=<exe> -DWORK=<dir> -P scratch_check.cmake
# The scratch data directory of a planned run or a replay is gone once the process has ended:
# after a run to its end, a refusal of the command line, a replay, and a run stopped by SIGTERM.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

# Runs lanedash, then checks that the scratch directory it named no longer exists.
function(check_removed what)
  execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT "${out}${err}" MATCHES "Scratch data directory ([^\n]+)")
    message(FATAL_ERROR "${what}: no scratch directory was named:\n${out}\n${err}")
  endif()
  set(scratch "${CMAKE_MATCH_1}")
  if(EXISTS "${scratch}")
    file(REMOVE_RECURSE "${scratch}")
    message(FATAL_ERROR "${what}: left ${scratch} behind")
  endif()
  message(STATUS "${what}: ${scratch} removed")
endfunction()

check_removed("a plan run to its end" "${LANEDASH}" --headless --autoplay --levels 0-0 --seed 1 --ads fill=0)
check_removed("a refused command line" "${LANEDASH}" --headless --autoplay --levels 0-0 --window bad)
execute_process(COMMAND "${LANEDASH}" --headless --level 1 --seconds 20 --seed 1 --input tap@5 --data-dir "${WORK}/rec"
                        --record "${WORK}/run.json" OUTPUT_QUIET ERROR_QUIET)
check_removed("a replay" "${LANEDASH}" --replay "${WORK}/run.json")
# Lines, not semicolons, between the shell's commands: a semicolon would split the CMake list.
check_removed("a plan stopped by SIGTERM" sh -c "\"$0\" --headless --autoplay --levels 0-999 --ads fill=0 &
pid=$!
sleep 2
kill -TERM $pid
wait $pid" "${LANEDASH}")
