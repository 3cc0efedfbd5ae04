# Run by CPack for the Windows zips once the files are staged, a directory
# per zip, before the zips are made (CPACK_PRE_BUILD_SCRIPTS): signs the
# staged executables and DLL when the vendor gave a certificate. The
# build's own bin/ keeps the unsigned files. (normalize_packages.cmake
# then adds each zip's SHA256SUMS.)
set(staged ${CPACK_TEMPORARY_INSTALL_DIRECTORY})
file(GLOB_RECURSE programs LIST_DIRECTORIES false RELATIVE ${staged} ${staged}/*.exe
     ${staged}/*.dll)
list(SORT programs)
# A failed run leaves no package behind, not even an older one.
file(GLOB old_packages ${CPACK_PACKAGE_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}*.zip)
if(old_packages)
  file(REMOVE ${old_packages})
endif()

# signing_error(TEXT...): stops the package step with TEXT.
function(signing_error)
  string(JOIN "" text ${ARGV})
  message(FATAL_ERROR "Signing failed: ${text} No package was made.")
endfunction()

if(CPACK_HWID_SIGNING_PKCS12 STREQUAL "")
  message(STATUS "The programs and hwid.dll are not signed (no HWID_SIGNING_PKCS12 given)")
else()
  foreach(input IN ITEMS CPACK_HWID_SIGNING_PKCS12 CPACK_HWID_SIGNING_PASSWORD_FILE)
    if(NOT EXISTS "${${input}}")
      string(REPLACE CPACK_ "" name ${input})
      signing_error("${name} '${${input}}' does not exist.")
    endif()
  endforeach()
  find_program(openssl openssl)
  find_program(osslsigncode osslsigncode)
  if(NOT openssl OR NOT osslsigncode)
    signing_error("signing needs openssl and osslsigncode (apt-get install openssl osslsigncode).")
  endif()
  # The password is read from its file by both tools, never passed as an
  # argument. First: the file opens with it, and holds a code-signing
  # certificate (Windows rejects another kind only on the user's machine).
  set(password_source "file:${CPACK_HWID_SIGNING_PASSWORD_FILE}")
  execute_process(COMMAND ${openssl} pkcs12 -in ${CPACK_HWID_SIGNING_PKCS12} -passin
                          ${password_source} -nokeys -clcerts
                  RESULT_VARIABLE status OUTPUT_VARIABLE certificate ERROR_VARIABLE error)
  if(NOT status EQUAL 0)
    # Older files use ciphers that OpenSSL 3 keeps in its legacy provider.
    execute_process(COMMAND ${openssl} pkcs12 -legacy -in ${CPACK_HWID_SIGNING_PKCS12}
                            -passin ${password_source} -nokeys -clcerts
                    RESULT_VARIABLE status OUTPUT_VARIABLE certificate ERROR_VARIABLE error)
  endif()
  if(NOT status EQUAL 0)
    signing_error("${CPACK_HWID_SIGNING_PKCS12} cannot be opened with the password in "
                  "${CPACK_HWID_SIGNING_PASSWORD_FILE}: a wrong password, or not a "
                  "PKCS#12 file.")
  endif()
  file(WRITE ${staged}.certificate.pem "${certificate}")
  execute_process(COMMAND ${openssl} x509 -noout -ext extendedKeyUsage
                  -in ${staged}.certificate.pem
                  RESULT_VARIABLE status OUTPUT_VARIABLE usage ERROR_QUIET)
  file(REMOVE ${staged}.certificate.pem)
  if(NOT status EQUAL 0 OR NOT usage MATCHES "Code Signing")
    signing_error("the certificate in ${CPACK_HWID_SIGNING_PKCS12} is not for code "
                  "signing (its extended key usage lacks Code Signing).")
  endif()

  # A fixed signing time keeps signed output reproducible; a timestamp from
  # a server, when asked for, makes the signature outlive the certificate.
  set(timestamp "")
  if(NOT CPACK_HWID_TIMESTAMP_URL STREQUAL "")
    set(timestamp -ts ${CPACK_HWID_TIMESTAMP_URL})
  endif()
  foreach(program IN LISTS programs)
    get_filename_component(name ${program} NAME)
    execute_process(COMMAND ${osslsigncode} sign -pkcs12 ${CPACK_HWID_SIGNING_PKCS12}
                            -readpass ${CPACK_HWID_SIGNING_PASSWORD_FILE} -h sha256
                            -n "${CPACK_HWID_DESCRIPTION_${name}}" -time ${CPACK_HWID_FILE_TIME}
                            ${timestamp} -in ${staged}/${program} -out ${staged}/${program}.signed
                    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT status EQUAL 0)
      file(REMOVE ${staged}/${program}.signed)
      signing_error("osslsigncode could not sign ${program}:\n${output}")
    endif()
    file(RENAME ${staged}/${program}.signed ${staged}/${program})
  endforeach()
  message(STATUS "The programs and hwid.dll are signed with ${CPACK_HWID_SIGNING_PKCS12}")
endif()
