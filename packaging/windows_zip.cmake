# The Windows zips, signed when the vendor gives a code-signing certificate,
# each with SHA256SUMS of what it ships:
#   hwid-<version>-win32.zip (win64), for users: hwid.exe and machine-id.exe
#     with README, the tool's guide and LICENSE;
#   hwid-<version>-win32-dev.zip (win64-dev), for developers: hwid.dll, the
#     header, import libraries for MinGW and Microsoft's linker, a CMake
#     package config, the examples, the guides, and machine-id.exe, with
#     which a Windows vendor issues licences.
install(TARGETS hwid machine-id RUNTIME DESTINATION . COMPONENT programs)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION .
        COMPONENT programs)
install(FILES ${PROJECT_SOURCE_DIR}/docs/machine-id.md DESTINATION docs COMPONENT programs)

install(TARGETS hwid_dll RUNTIME DESTINATION bin COMPONENT developer
        ARCHIVE DESTINATION lib COMPONENT developer)
install(TARGETS machine-id RUNTIME DESTINATION bin COMPONENT developer)
install(FILES ${PROJECT_SOURCE_DIR}/docs/machine-id.md ${PROJECT_SOURCE_DIR}/docs/vendors.md
        DESTINATION docs COMPONENT developer)
install(FILES ${CMAKE_BINARY_DIR}/lib/hwid.lib DESTINATION lib COMPONENT developer)
install(FILES ${PROJECT_SOURCE_DIR}/machine/hwid.h ${HWID_VERSION_HEADER_DIR}/hwid_version.h
        DESTINATION include COMPONENT developer)
# The exports with their x86 decorations, for a linker or tool of the
# developer's own (lib /def:hwid.def makes an import library).
install(FILES ${CMAKE_BINARY_DIR}/machine/hwid.def DESTINATION lib COMPONENT developer)
configure_package_config_file(${PROJECT_SOURCE_DIR}/packaging/hwidConfig-dll.cmake.in
                              ${PROJECT_BINARY_DIR}/dll-config/hwidConfig.cmake
                              INSTALL_DESTINATION lib/cmake/hwid)
# The version file also refuses a consumer of the other architecture.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/dll-config/hwidConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/dll-config/hwidConfig.cmake
              ${PROJECT_BINARY_DIR}/dll-config/hwidConfigVersion.cmake
        DESTINATION lib/cmake/hwid COMPONENT developer)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION examples COMPONENT developer
        PATTERN *_test.sh EXCLUDE)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION .
        COMPONENT developer)

# Authenticode signing of the packaged executables and DLL, when the vendor
# gives a code-signing certificate; the password stays in its file.
set(HWID_SIGNING_PKCS12 "" CACHE FILEPATH
    "PKCS#12 file with the code-signing certificate and key; empty: not signed")
set(HWID_SIGNING_PASSWORD_FILE "" CACHE FILEPATH "File holding the PKCS#12 file's password")
set(HWID_TIMESTAMP_URL "" CACHE STRING "RFC 3161 timestamp server for the signatures (optional)")
set(CPACK_HWID_SIGNING_PKCS12 "${HWID_SIGNING_PKCS12}")
set(CPACK_HWID_SIGNING_PASSWORD_FILE "${HWID_SIGNING_PASSWORD_FILE}")
set(CPACK_HWID_TIMESTAMP_URL "${HWID_TIMESTAMP_URL}")
# CPACK_HWID_DESCRIPTION_<file name>: what the signature shows for it.
foreach(target hwid machine-id hwid_dll)
  get_target_property(file_name ${target} HWID_FILE_NAME)
  get_target_property(CPACK_HWID_DESCRIPTION_${file_name} ${target} HWID_DESCRIPTION)
endforeach()
# Signs what is staged.
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/sign_programs.cmake)
if(HWID_BUILD_TESTS)
  add_test(NAME windows_package_is_signed_reproducibly
           COMMAND ${PROJECT_SOURCE_DIR}/packaging/signing_test.sh ${PROJECT_BINARY_DIR})
  add_test(NAME developer_zip_builds_a_consumer
           COMMAND ${PROJECT_SOURCE_DIR}/packaging/developer_zip_test.sh ${PROJECT_BINARY_DIR}
                   ${PROJECT_SOURCE_DIR}/cmake/mingw-w64.cmake ${HWID_MINGW_TRIPLET}
                   ${PROJECT_SOURCE_DIR}/packaging/c_consumer ${CMAKE_CROSSCOMPILING_EMULATOR})
  hwid_runs_under_wine(developer_zip_builds_a_consumer)
endif()
set(CPACK_GENERATOR ZIP)
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL programs developer)
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(zip_name hwid-${PROJECT_VERSION}-win64)
else()
  set(zip_name hwid-${PROJECT_VERSION}-win32)
endif()
set(CPACK_PACKAGE_FILE_NAME ${zip_name})
set(CPACK_ARCHIVE_PROGRAMS_FILE_NAME ${zip_name})
set(CPACK_ARCHIVE_DEVELOPER_FILE_NAME ${zip_name}-dev)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
