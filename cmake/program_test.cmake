# hwid_add_program_test(NAME STATUS REGEX TARGET ARGS...): runs a built
# program as a user would (under Wine in the Windows build) and passes only
# when it exits with STATUS and prints a line matching REGEX. Skipped where
# the program cannot run here.
function(hwid_add_program_test name status regex target)
  add_test(NAME ${name}
           COMMAND ${PROJECT_SOURCE_DIR}/cmake/expect.sh ${status} ${regex}
                   ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:${target}> ${ARGN})
  set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77)
  hwid_runs_under_wine(${name})
endfunction()

# hwid_add_program_script_test(NAME SCRIPT TARGET): a test script that runs
# the built program itself, given as its command (under Wine in the Windows
# build), and passes on the script's verdict; skipped where the program
# cannot run here.
function(hwid_add_program_script_test name script target)
  add_test(NAME ${name}
           COMMAND ${script} ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:${target}>)
  set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77)
  hwid_runs_under_wine(${name})
endfunction()
