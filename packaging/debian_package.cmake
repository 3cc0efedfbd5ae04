# The native packages for developers on Debian: a .tar.gz and a .deb with
# machine-id, its manual page and bash completion, and the identifier
# library (library_config.cmake).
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
# The Debian package's contact, also named in its copyright file and
# changelog.
set(HWID_DEBIAN_MAINTAINER "The HWID authors <hwid@example.org>" CACHE STRING
    "Maintainer of the Debian package: a name and an address")
# The copyright file, from LICENSE: its copyright line, and its text in
# Debian's form (each line indented, blank lines as " .").
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)\n\n(.*[^\n])\n*$" matched "${license}")
set(HWID_COPYRIGHT "${CMAKE_MATCH_1}")
string(REPLACE "\n\n" "\n.\n" HWID_LICENSE_TEXT " ${CMAKE_MATCH_2}")
string(REPLACE "\n" "\n " HWID_LICENSE_TEXT "${HWID_LICENSE_TEXT}")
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
install(FILES ${PROJECT_BINARY_DIR}/doc/machine-id.bash-completion
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
        RENAME machine-id)
# The copyright file holds the licence text, so LICENSE is not repeated.
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_BINARY_DIR}/doc/copyright
              ${PROJECT_BINARY_DIR}/doc/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/docs/machine-id.md ${PROJECT_SOURCE_DIR}/docs/vendors.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)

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

machine-id licence issues licences locked to identifiers, signed with the
vendor's ECDSA P-256 key, and checks them.

The identifier library, its headers, a CMake package config and a
pkg-config file let other programs derive identifiers and check licences
(with OpenSSL's libcrypto).]])
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# machine-id's libcrypto comes from shlibdeps; programs built on libhwid.a
# link libcrypto too, whose headers and link library are libssl-dev's.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libssl-dev (>= 3)")
set(CPACK_STRIP_FILES ON)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/packaging/cpack_generator_options.cmake)
