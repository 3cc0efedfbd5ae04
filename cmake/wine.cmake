# In the Windows builds, ctest runs the programs under Wine (see
# wine-run.sh), in a Wine prefix of this tree's own, through
# CMAKE_CROSSCOMPILING_EMULATOR. Every test that runs one is marked with
# hwid_runs_under_wine, which makes it require the fixture wine_prefix,
# whose cleanup ends the prefix's server; the clean target removes the
# prefix. Everything that runs Windows programs goes through here.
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

# hwid_runs_under_wine(TEST...): the tests run a built program; in the
# Windows builds, under Wine, with the prefix.
function(hwid_runs_under_wine)
  if(CMAKE_CROSSCOMPILING)
    set_tests_properties(${ARGN} PROPERTIES FIXTURES_REQUIRED wine_prefix)
  endif()
endfunction()
