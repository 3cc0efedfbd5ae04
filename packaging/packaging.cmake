# What is shipped, and the packages CPack makes of it: the Windows zips
# (windows_zip.cmake), and the Debian package and tarball
# (debian_package.cmake) with the identifier library's config
# (library_config.cmake). Here: what they share, and their tests.

include(CMakePackageConfigHelpers)

set(CPACK_PACKAGE_NAME hwid)
set(CPACK_PACKAGE_VENDOR "The HWID authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Machine identifiers: derivation library and machine-id tool")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)

# Installed files get this modification time, so that archives do not
# carry the time of the build: SOURCE_DATE_EPOCH when set.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(HWID_FILE_TIME $ENV{SOURCE_DATE_EPOCH})
else()
  set(HWID_FILE_TIME 315532800)  # 1980-01-01, the earliest a zip file holds
endif()
set(CPACK_HWID_FILE_TIME ${HWID_FILE_TIME})  # for normalize_packages.cmake

if(WIN32)
  include(${PROJECT_SOURCE_DIR}/packaging/windows_zip.cmake)
else()
  include(${PROJECT_SOURCE_DIR}/packaging/library_config.cmake)
  include(${PROJECT_SOURCE_DIR}/packaging/debian_package.cmake)
endif()
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/normalize_packages.cmake)

# Only the files this project installed get the fixed time: whatever else
# lies under the prefix is not ours to touch.
install(CODE "
  set(installed_files \"\")
  foreach(file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
    list(APPEND installed_files \"\$ENV{DESTDIR}\${file}\")
  endforeach()
  if(installed_files)
    execute_process(COMMAND touch -h -d @${HWID_FILE_TIME} \${installed_files} COMMAND_ERROR_IS_FATAL ANY)
  endif()
")

include(CPack)

# The packages as shipped: made again from clean copies of the sources at
# two paths (Release trees, which the presets configure), and on Debian
# checked by lintian and installed by dpkg.
if(HWID_BUILD_TESTS AND CMAKE_BUILD_TYPE STREQUAL "Release")
  if(NOT WIN32)
    set(preset native)
  elseif(HWID_WINDOWS_ARCH STREQUAL "x86_64")
    set(preset windows-x64)
  else()
    set(preset windows)
  endif()
  add_test(NAME packages_are_reproducible
           COMMAND ${PROJECT_SOURCE_DIR}/packaging/reproducible_build_test.sh
                   ${PROJECT_SOURCE_DIR} ${preset} $<$<BOOL:${WIN32}>:$<TARGET_FILE:hwid>>)
  set_tests_properties(packages_are_reproducible PROPERTIES TIMEOUT 900)
  if(NOT WIN32)
    add_test(NAME debian_package_is_lintian_clean
             COMMAND ${PROJECT_SOURCE_DIR}/packaging/lintian_test.sh ${PROJECT_BINARY_DIR})
    add_test(NAME debian_packages_install_over_the_earlier_one
             COMMAND ${PROJECT_SOURCE_DIR}/packaging/debian_install_test.sh ${PROJECT_BINARY_DIR})
    set_tests_properties(debian_packages_install_over_the_earlier_one PROPERTIES
                         SKIP_RETURN_CODE 77)
  endif()
endif()
