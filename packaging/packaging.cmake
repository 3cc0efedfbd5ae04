# What is shipped, and the packages CPack makes of it:
#   Windows: hwid-<version>-win32.zip with hwid.exe, machine-id.exe, README,
#            LICENSE and SHA256SUMS of the two programs;
#   native:  a .tar.gz and a .deb with machine-id, the identifier library,
#            its headers under include/hwid/ and a CMake package config.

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
  install(TARGETS hwid machine-id RUNTIME DESTINATION .)
  install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION .)
  # Authenticode signing of the packaged executables, when the vendor gives
  # a code-signing certificate; the password stays in its file.
  set(HWID_SIGNING_PKCS12 "" CACHE FILEPATH
      "PKCS#12 file with the code-signing certificate and key; empty: not signed")
  set(HWID_SIGNING_PASSWORD_FILE "" CACHE FILEPATH "File holding the PKCS#12 file's password")
  set(HWID_TIMESTAMP_URL "" CACHE STRING "RFC 3161 timestamp server for the signatures (optional)")
  set(CPACK_HWID_SIGNING_PKCS12 "${HWID_SIGNING_PKCS12}")
  set(CPACK_HWID_SIGNING_PASSWORD_FILE "${HWID_SIGNING_PASSWORD_FILE}")
  set(CPACK_HWID_TIMESTAMP_URL "${HWID_TIMESTAMP_URL}")
  foreach(program hwid machine-id)
    get_target_property(CPACK_HWID_DESCRIPTION_${program} ${program} HWID_DESCRIPTION)
  endforeach()
  # Signs what is staged, then writes SHA256SUMS of it.
  set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/sign_and_sum.cmake)
  if(HWID_BUILD_TESTS)
    add_test(NAME windows_package_is_signed_reproducibly
             COMMAND ${PROJECT_SOURCE_DIR}/packaging/signing_test.sh ${PROJECT_BINARY_DIR})
  endif()
  set(CPACK_GENERATOR ZIP)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(CPACK_PACKAGE_FILE_NAME hwid-${PROJECT_VERSION}-win64)
  else()
    set(CPACK_PACKAGE_FILE_NAME hwid-${PROJECT_VERSION}-win32)
  endif()
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
else()
  install(TARGETS machine-id RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # A stripped install (the packages) also drops the toolchain's notes, as
  # Debian's own packages do.
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment
                              \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/machine-id\"
                      COMMAND_ERROR_IS_FATAL ANY)
    endif()
  ")
  install(TARGETS hwid_identifier EXPORT hwidTargets
          ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/identifier/machine_id.h
                ${PROJECT_SOURCE_DIR}/identifier/md5.h
                ${PROJECT_SOURCE_DIR}/identifier/md5_constants.h
          DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/hwid/identifier)
  set(config_dir ${CMAKE_INSTALL_LIBDIR}/cmake/hwid)
  install(EXPORT hwidTargets NAMESPACE hwid:: DESTINATION ${config_dir})
  configure_package_config_file(${PROJECT_SOURCE_DIR}/packaging/hwidConfig.cmake.in
                                ${PROJECT_BINARY_DIR}/hwidConfig.cmake
                                INSTALL_DESTINATION ${config_dir})
  write_basic_package_version_file(${PROJECT_BINARY_DIR}/hwidConfigVersion.cmake
                                   COMPATIBILITY SameMajorVersion)
  install(FILES ${PROJECT_BINARY_DIR}/hwidConfig.cmake
                ${PROJECT_BINARY_DIR}/hwidConfigVersion.cmake
          DESTINATION ${config_dir})
  # pkg-config, beside the CMake package config.
  set(pkgconfig_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
  file(RELATIVE_PATH HWID_PC_PREFIX_FROM_PCFILEDIR /prefix/${pkgconfig_dir} /prefix)
  string(REGEX REPLACE "/$" "" HWID_PC_PREFIX_FROM_PCFILEDIR "${HWID_PC_PREFIX_FROM_PCFILEDIR}")
  configure_file(${PROJECT_SOURCE_DIR}/packaging/hwid.pc.in ${PROJECT_BINARY_DIR}/hwid.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/hwid.pc DESTINATION ${pkgconfig_dir})

  # The Debian package's contact, also named in its copyright file and
  # changelog.
  set(HWID_DEBIAN_MAINTAINER "The HWID authors <hwid@example.org>" CACHE STRING
      "Maintainer of the Debian package: a name and an address")
  configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in
                 ${PROJECT_BINARY_DIR}/doc/copyright @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in
                 ${PROJECT_BINARY_DIR}/doc/changelog @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/tools/machine-id.1.in
                 ${PROJECT_BINARY_DIR}/doc/machine-id.1 @ONLY)
  # Compressed as Debian wants them, without a name or time in the gzip
  # header.
  set(compressed_docs "")
  foreach(doc changelog machine-id.1)
    add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/doc/${doc}.gz
                       COMMAND gzip -n -9 -c ${doc} > ${doc}.gz
                       DEPENDS ${PROJECT_BINARY_DIR}/doc/${doc}
                       WORKING_DIRECTORY ${PROJECT_BINARY_DIR}/doc VERBATIM)
    list(APPEND compressed_docs ${PROJECT_BINARY_DIR}/doc/${doc}.gz)
  endforeach()
  add_custom_target(compressed_docs ALL DEPENDS ${compressed_docs})
  install(FILES ${PROJECT_BINARY_DIR}/doc/machine-id.1.gz
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${PROJECT_SOURCE_DIR}/tools/machine-id.bash-completion
          DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
          RENAME machine-id)
  # The copyright file holds the licence text, so LICENSE is not repeated.
  install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_BINARY_DIR}/doc/copyright
                ${PROJECT_BINARY_DIR}/doc/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DOCDIR})

  set(CPACK_GENERATOR "TGZ;DEB")
  set(CPACK_PACKAGE_FILE_NAME hwid-${PROJECT_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR})
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${HWID_DEBIAN_MAINTAINER}")
  set(CPACK_DEBIAN_PACKAGE_SECTION devel)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_PACKAGE_DESCRIPTION [[
The HWID program gives a Windows machine an identifier: the MD5 digest of
a number folded from its user name, computer name and the volume serial
number of drive C:. This package is for the people who issue and support
those identifiers.

machine-id recomputes and explains an identifier from a machine's
properties, and recovers the seed (and the serial number) behind
identifiers, so that support can tell why one changed.

The identifier library, its headers, a CMake package config and a
pkg-config file let other programs derive identifiers.]])
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_STRIP_FILES ON)
  set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/packaging/cpack_generator_options.cmake)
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
# checked by lintian.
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
  endif()
endif()
