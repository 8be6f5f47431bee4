# cmake -DLANEDASH=<exe> -DXVFB_RUN=<xvfb-run> -DWORK=<dir> -P window_replay_check.cmake
# Records a bot's run in a window on a virtual display, then replays the recording headless: the
# window's start-up hears the services' answers in real time, some frames in, and the replay
# must still come out the same. Prints "skipped: ..." when no display can be started.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

execute_process(COMMAND "${XVFB_RUN}" -a -s "-screen 0 1280x1024x24" "${LANEDASH}" --autoplay --level 3 --seed 5
                        --frames 400 --window 360x640 --data-dir "${WORK}/data" --record "${WORK}/window.json"
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(err MATCHES "xvfb-run: error|Xvfb failed to start|no window could be opened|cannot open display")
  message(STATUS "skipped: no display could be started:\n${err}")
  return()
endif()
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the windowed recording failed (${code}):\n${out}\n${err}")
endif()
file(READ "${WORK}/window.json" recording)
if(NOT recording MATCHES "\"frameTimes\"")
  message(FATAL_ERROR "the recording has no frame times: it was not made in a window")
endif()

execute_process(COMMAND "${LANEDASH}" --replay "${WORK}/window.json" RESULT_VARIABLE code OUTPUT_VARIABLE replayed
                ERROR_VARIABLE err)
if(NOT code EQUAL 0 OR NOT replayed MATCHES "replay: same as the recording")
  message(FATAL_ERROR "the windowed recording did not replay headless (${code}):\n${replayed}\n${err}")
endif()
message(STATUS "recorded in a window, replayed headless: ${replayed}")
