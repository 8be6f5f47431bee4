# cmake -DLANEDASH=<exe> -DWORK=<dir> -P progress_check.cmake
# The tools' runs play as the player would but store no progress: after a player's won level, a
# chosen level, a planned bot run, a replay and a bot on a chosen level each leave the stored
# progress (last played and finished level, coins, the power-up meter) as it was. A player's own
# run after them does store its progress, so the comparison can see a change.
file(REMOVE_RECURSE "${WORK}")
set(player "${WORK}/player")
set(won_taps "tap@3.1,tap@3.8,tap@4.1,tap@6.2,tap@6.5,tap@8.5,tap@11.1,tap@11.7,tap@12,tap@15.3,tap@16,tap@16.4")

function(run)
  execute_process(COMMAND "${LANEDASH}" --headless ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "lanedash ${ARGN} failed (${code}):\n${out}\n${err}")
  endif()
endfunction()

include("${CMAKE_CURRENT_LIST_DIR}/stored_data.cmake")

# The stored progress, one "key type value" line each.
function(stored_progress result)
  stored_keys(lines "LEVEL_LAST_PLAYED|LEVEL_LAST_FINISHED|COIN|POWERUP_COUNTED|POWERUP_GUIDED")
  set(${result} "${lines}" PARENT_SCOPE)
endfunction()

run(--seconds 60 --seed 1 --ads instant --data-dir "${player}" --input ${won_taps})
run(--autoplay --levels 4-5 --seed 3 --ads fill=0 --data-dir "${WORK}/recorder" --record "${WORK}/planned.json")
stored_progress(before)
if(NOT before MATCHES "\"LEVEL_LAST_FINISHED\"\tint\t0")
  message(FATAL_ERROR "the player's won level was not stored:\n${before}")
endif()

set(tool_runs
    "--level 2 --seconds 30 --seed 1 --ads instant --input ${won_taps}"
    "--autoplay --levels 1-2 --seed 1 --ads fill=0"
    "--replay ${WORK}/planned.json"
    "--autoplay --level 3 --seconds 60 --seed 2 --ads fill=0")
foreach(tool_run IN LISTS tool_runs)
  separate_arguments(args UNIX_COMMAND "${tool_run}")
  run(${args} --data-dir "${player}")
  stored_progress(after)
  if(NOT after STREQUAL before)
    message(FATAL_ERROR "${tool_run} changed the stored progress:\nbefore: ${before}\nafter:  ${after}")
  endif()
endforeach()

run(--autoplay --seconds 60 --seed 1 --ads fill=0 --data-dir "${player}")
stored_progress(after)
if(after STREQUAL before)
  message(FATAL_ERROR "the player's own run stored nothing:\n${after}")
endif()
message(STATUS "stored progress kept through every tool run: ${before}")
