# Shared by the tool checks: the stored values of `player`'s settings database whose keys match
# `keys` (a regular expression), one "key type value" line each.
function(stored_keys result keys)
  execute_process(COMMAND "${LANEDASH}" --show-data "${player}/prefs.sqlite" RESULT_VARIABLE code
                  OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "--show-data failed (${code}):\n${out}\n${err}")
  endif()
  string(REGEX MATCHALL "\"(${keys})\"[^\n]*" lines "${out}")
  set(${result} "${lines}" PARENT_SCOPE)
endfunction()
