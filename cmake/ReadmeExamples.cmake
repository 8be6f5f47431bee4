# The README's checked examples, read from README.md itself so the two cannot drift apart.
#
# A fenced block right after a line `<!-- checked examples -->` holds commands, each on a line that
# starts with "$ ", and under each command the lines its output must show, in that order (other
# lines may come between them). In an expected line "…" stands for any text; a line that is only
# "…" is there for the reader and checks nothing. Every command must exit with 0.
#
# lanedash_readme_examples(<readme> <prefix>) sets, in the caller's scope, <prefix>_COUNT and for
# each example i (1-based) <prefix>_<i>_COMMAND, <prefix>_<i>_LINE (its line in the README) and
# <prefix>_<i>_EXPECT (the expected lines, joined by newlines). A marked block with no command, a
# command with nothing expected, or an unclosed block is a fatal error naming the README's line.

function(lanedash_readme_examples readme prefix)
  file(READ "${readme}" text)
  set(count 0)
  set(number 0)
  set(state outside) # outside, marked (the line after the marker), block
  set(block_line 0)
  set(block_commands 0)
  while(NOT text STREQUAL "")
    string(FIND "${text}" "\n" end)
    if(end EQUAL -1)
      set(line "${text}")
      set(text "")
    else()
      string(SUBSTRING "${text}" 0 ${end} line)
      math(EXPR next "${end} + 1")
      string(SUBSTRING "${text}" ${next} -1 text)
    endif()
    math(EXPR number "${number} + 1")
    string(REGEX REPLACE "[ \t\r]+$" "" line "${line}")

    if(state STREQUAL "outside")
      if(line MATCHES "^<!-- checked examples -->$")
        set(state marked)
      endif()
    elseif(state STREQUAL "marked")
      if(NOT line MATCHES "^```")
        message(FATAL_ERROR "${readme}:${number}: a fenced block must follow <!-- checked examples -->")
      endif()
      set(state block)
      set(block_line ${number})
      set(block_commands 0)
    elseif(line MATCHES "^```")
      if(block_commands EQUAL 0)
        message(FATAL_ERROR "${readme}:${block_line}: a checked block without a \"$ \" command")
      endif()
      if(NOT "${expect_${count}}" MATCHES "[^\n]")
        message(FATAL_ERROR "${readme}:${line_${count}}: a checked example states no result")
      endif()
      set(state outside)
    elseif(line MATCHES "^\\$ ")
      if(count GREATER 0 AND NOT "${expect_${count}}" MATCHES "[^\n]")
        message(FATAL_ERROR "${readme}:${line_${count}}: a checked example states no result")
      endif()
      math(EXPR count "${count} + 1")
      math(EXPR block_commands "${block_commands} + 1")
      string(SUBSTRING "${line}" 2 -1 command_${count})
      set(line_${count} ${number})
      set(expect_${count} "")
    elseif(block_commands GREATER 0 AND NOT line MATCHES "^…?$")
      string(APPEND expect_${count} "${line}\n")
    elseif(NOT line MATCHES "^…?$")
      message(FATAL_ERROR "${readme}:${number}: output before the block's first \"$ \" command")
    endif()
  endwhile()
  if(NOT state STREQUAL "outside")
    message(FATAL_ERROR "${readme}:${block_line}: the checked block is never closed")
  endif()

  set(${prefix}_COUNT ${count} PARENT_SCOPE)
  if(count GREATER 0)
    foreach(i RANGE 1 ${count})
      set(${prefix}_${i}_COMMAND "${command_${i}}" PARENT_SCOPE)
      set(${prefix}_${i}_LINE "${line_${i}}" PARENT_SCOPE)
      set(${prefix}_${i}_EXPECT "${expect_${i}}" PARENT_SCOPE)
    endforeach()
  endif()
endfunction()
