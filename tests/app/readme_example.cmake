# cmake -DREADME=<README.md> -DINDEX=<i> -DLANEDASH=<game> -DWORK=<dir> -P readme_example.cmake
# Runs the README's checked example number INDEX as a reader would type it, `./play` being the
# built game, in an empty working directory with a data directory of its own ($XDG_DATA_HOME), and
# checks the output shows the lines the README states, in order, and the command exits with 0.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/ReadmeExamples.cmake")
lanedash_readme_examples("${README}" example)
if(INDEX GREATER example_COUNT)
  message(FATAL_ERROR "README.md has ${example_COUNT} checked examples, not ${INDEX}: reconfigure")
endif()
set(command "${example_${INDEX}_COMMAND}")
set(where "README.md:${example_${INDEX}_LINE}")

string(REGEX REPLACE "(^| )\\./play( |$)" "\\1${LANEDASH}\\2" resolved "${command}")
separate_arguments(args UNIX_COMMAND "${resolved}")
list(GET args 0 program)
if(NOT program STREQUAL LANEDASH)
  find_program(found "${program}")
  if(NOT found)
    message("SKIPPED: ${where}: ${program} is not installed")
    return()
  endif()
endif()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/data")
set(ENV{XDG_DATA_HOME} "${WORK}/data")
execute_process(COMMAND ${args} WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE code OUTPUT_VARIABLE out
                ERROR_VARIABLE out)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "${where}: `${command}` exited with ${code}:\n${out}")
endif()

# Each expected line must match a whole line of what is left of the output after the previous one.
set(rest "\n${out}\n")
set(expected "${example_${INDEX}_EXPECT}")
while(NOT expected STREQUAL "")
  string(FIND "${expected}" "\n" end)
  string(SUBSTRING "${expected}" 0 ${end} line)
  math(EXPR next "${end} + 1")
  string(SUBSTRING "${expected}" ${next} -1 expected)

  string(REGEX REPLACE "([][.*+?^$()|])" "\\\\\\1" pattern "${line}")
  string(REPLACE "…" "[^\n]*" pattern "${pattern}")
  string(REGEX MATCH "\n${pattern}[ \t\r]*\n" found "${rest}")
  if(found STREQUAL "")
    set(hint "")
    if(command MATCHES "--input")
      set(hint "(after a change to the level, scripts/find-safe-taps fits its taps again)\n")
    endif()
    message(FATAL_ERROR "${where}: `${command}` does not show, after what came before it,\n  ${line}\n"
                        "${hint}Its output:\n${out}")
  endif()
  string(FIND "${rest}" "${found}" at)
  string(LENGTH "${found}" length)
  math(EXPR at "${at} + ${length} - 1")
  string(SUBSTRING "${rest}" ${at} -1 rest)
endwhile()
message(STATUS "${where}: `${command}` shows what the README says")
