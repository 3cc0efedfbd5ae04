# The Windows zips: hwid.exe and machine-id.exe with README, LICENSE and
# SHA256SUMS of the two programs, signed when the vendor gives a
# code-signing certificate.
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
