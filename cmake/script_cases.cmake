# dusk_script_cases(VARIABLE COMMAND...): the cases a test script names with
# --list (one a line), so that the build declares a test for each case the
# script has, and for no other. Configuring again when the script changes is
# up to the caller (CMAKE_CONFIGURE_DEPENDS on the script).
function(dusk_script_cases variable)
  execute_process(COMMAND ${ARGN} --list OUTPUT_VARIABLE listed RESULT_VARIABLE failed
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(failed OR listed STREQUAL "")
    message(FATAL_ERROR "${ARGN} --list named no cases (${failed})")
  endif()
  string(REPLACE "\n" ";" cases "${listed}")
  set(${variable} ${cases} PARENT_SCOPE)
endfunction()
