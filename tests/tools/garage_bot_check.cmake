# cmake -DLANEDASH=<exe> -DWORK=<dir> -P garage_bot_check.cmake
# A planned bot run told to shop: its wins earn coins it keeps for the run only, after the wins it
# buys models in the garage (the cheapest locked one it can afford, each time) and leads with them,
# its recording replays to the same end, and the player's stored progress, coins and garage
# included, is the same after both as before.
file(REMOVE_RECURSE "${WORK}")
set(player "${WORK}/player")
set(won_taps "tap@3.1,tap@3.8,tap@4.1,tap@6.2,tap@6.5,tap@8.5,tap@11.1,tap@11.7,tap@12,tap@15.3,tap@16,tap@16.4")

# The run's output and log (the analytics events are logged to stderr) in one.
function(run output)
  execute_process(COMMAND "${LANEDASH}" --headless ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "lanedash ${ARGN} failed (${code}):\n${out}")
  endif()
  set(${output} "${out}" PARENT_SCOPE)
endfunction()

include("${CMAKE_CURRENT_LIST_DIR}/stored_data.cmake")

# The stored progress, one "key type value" line each.
function(stored_progress result)
  stored_keys(lines "LEVEL_LAST_PLAYED|LEVEL_LAST_FINISHED|COIN|GARAGE_OWNED|GARAGE_CHOSEN|BEST_SCORE_[0-9]+")
  set(${result} "${lines}" PARENT_SCOPE)
endfunction()

# The player's own won level: a store with coins in it.
run(ignored --seconds 60 --seed 1 --ads instant --data-dir "${player}" --input ${won_taps})
stored_progress(before)
if(NOT before MATCHES "\"COIN\"\tint\t500")
  message(FATAL_ERROR "the player's won level paid no coins:\n${before}")
endif()

run(recorded --autoplay --autoplay-garage --levels 0-5 --seed 1 --ads fill=0 --data-dir "${player}"
    --record "${WORK}/garage.json")
# 500 coins a first win: the 1500 model after the third win and nothing more in six (every win
# opens and closes the garage all the same).
string(REGEX MATCHALL "Buy Car[^\n]*" bought "${recorded}")
list(LENGTH bought buys)
if(NOT buys EQUAL 1 OR NOT recorded MATCHES "summary: careful won 6 lost 0")
  message(FATAL_ERROR "expected six wins and one model bought:\n${recorded}")
endif()
string(REGEX MATCHALL "Choose Car[^\n]*" chosen "${recorded}")
if(NOT chosen)
  message(FATAL_ERROR "the bought model was not put to use:\n${recorded}")
endif()
stored_progress(after)
if(NOT after STREQUAL before)
  message(FATAL_ERROR "the shopping bot changed the stored progress:\nbefore: ${before}\nafter:  ${after}")
endif()

run(replayed --replay "${WORK}/garage.json" --data-dir "${player}")
if(NOT replayed MATCHES "replay: same as the recording")
  message(FATAL_ERROR "the replay of the shopping bot went differently:\n${replayed}")
endif()
string(REGEX MATCHALL "Buy Car[^\n]*" rebought "${replayed}")
if(NOT rebought STREQUAL bought)
  message(FATAL_ERROR "the replay bought differently:\nrecorded: ${bought}\nreplayed: ${rebought}")
endif()
stored_progress(after)
if(NOT after STREQUAL before)
  message(FATAL_ERROR "the replay changed the stored progress:\nbefore: ${before}\nafter:  ${after}")
endif()
message(STATUS "bought: ${bought}; stored progress kept: ${before}")
