# In the Windows build, ctest runs the programs under Wine (see
# wine-run.sh), in a Wine prefix of this tree's own. Every test that runs
# one requires the fixture wine_prefix, whose cleanup ends the prefix's
# server; the clean target removes the prefix.
if(CMAKE_CROSSCOMPILING AND WIN32)
  set(HWID_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/cmake/wine-run.sh
      ${HWID_WINDOWS_ARCH} ${HWID_WINE_PREFIX})
  add_test(NAME wine_prefix_end COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} --end)
  set_tests_properties(wine_prefix_end PROPERTIES FIXTURES_CLEANUP wine_prefix
                       SKIP_RETURN_CODE 77)
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY ADDITIONAL_CLEAN_FILES
               ${HWID_WINE_PREFIX} ${HWID_WINE_PREFIX}.lock)
endif()

# hwid_add_program_test(NAME STATUS REGEX TARGET ARGS...): runs a built
# program as a user would (under Wine in the Windows build) and passes only
# when it exits with STATUS and prints a line matching REGEX. Skipped where
# the program cannot run here.
function(hwid_add_program_test name status regex target)
  add_test(NAME ${name}
           COMMAND ${PROJECT_SOURCE_DIR}/cmake/expect.sh ${status} ${regex}
                   ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:${target}> ${ARGN})
  set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77)
  if(CMAKE_CROSSCOMPILING)
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine_prefix)
  endif()
endfunction()
