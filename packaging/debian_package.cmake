# The native packages for developers on Debian, split as Debian's library
# policy asks: a .deb for each component, and a .tar.gz holding all three.
#   library      libhwid1: the shared library, libhwid.so.1;
#   development  libhwid-dev: the headers, the static libraries, the
#                libhwid.so link, the CMake package config and pkg-config
#                file (library_config.cmake), and the vendors' guide;
#   tool         machine-id, its manual page and bash completion.
set(HWID_DEBIAN_PACKAGES library:libhwid${PROJECT_VERSION_MAJOR} development:libhwid-dev
    tool:machine-id)
install(TARGETS machine-id RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tool)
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
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT tool)
install(FILES ${PROJECT_BINARY_DIR}/doc/machine-id.bash-completion
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
        RENAME machine-id COMPONENT tool)
# Each package's own documentation folder holds the copyright file (with
# the licence text, so LICENSE is not repeated) and the changelog.
foreach(entry IN LISTS HWID_DEBIAN_PACKAGES)
  string(REPLACE ":" ";" entry ${entry})
  list(GET entry 0 component)
  list(GET entry 1 package)
  string(TOUPPER ${component} component_upper)
  set(HWID_DOC_DIR_${component_upper} ${CMAKE_INSTALL_DATADIR}/doc/${package})
  install(FILES ${PROJECT_BINARY_DIR}/doc/copyright ${PROJECT_BINARY_DIR}/doc/changelog.gz
          DESTINATION ${HWID_DOC_DIR_${component_upper}} COMPONENT ${component})
  set(CPACK_DEBIAN_${component_upper}_PACKAGE_NAME ${package})
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${HWID_DOC_DIR_TOOL} COMPONENT tool)
install(FILES ${PROJECT_SOURCE_DIR}/docs/machine-id.md
        DESTINATION ${HWID_DOC_DIR_TOOL}/docs COMPONENT tool)
install(FILES ${PROJECT_SOURCE_DIR}/docs/vendors.md
        DESTINATION ${HWID_DOC_DIR_DEVELOPMENT}/docs COMPONENT development)

set(CPACK_GENERATOR "TGZ;DEB")
set(CPACK_PACKAGE_FILE_NAME hwid-${PROJECT_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${HWID_DEBIAN_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL library development tool)
set(CPACK_DEBIAN_PACKAGE_SOURCE hwid)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_TOOL_PACKAGE_SECTION devel)
# The library is installed beside other architectures' copies; the -dev
# files too (the same headers, each architecture's libraries in its own
# folder).
set(CPACK_DEBIAN_LIBRARY_PACKAGE_MULTIARCH same)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_MULTIARCH same)
set(common_description [[
The HWID program gives a Windows machine an identifier: the MD5 digest of
a number folded from its user name, computer name and the volume serial
number of drive C:. Vendors lock licences to it, signed with their ECDSA
P-256 key.]])
set(CPACK_DEBIAN_LIBRARY_DESCRIPTION "Machine identifiers and licences locked to them: shared library
${common_description}

This package holds the shared library of the C interface: it derives
identifiers and checks licences (with OpenSSL's libcrypto).")
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION "Machine identifiers and licences locked to them: development files
${common_description}

This package holds what programs are built with: the identifier library
(C++20) and the C interface, hwid.h, with their static libraries, a CMake
package config and a pkg-config file, and the vendors' guide.")
set(CPACK_DEBIAN_TOOL_DESCRIPTION "Recompute, explain and recover machine identifiers; issue licences
${common_description}

This package is for the people who issue and support those identifiers:
machine-id recomputes and explains an identifier from a machine's
properties, and recovers the seed (and the serial number) behind
identifiers, so that support can tell why one changed. machine-id licence
issues licences locked to identifiers, and checks them.")
# The library's dependents get its minimum version from the symbols and
# shlibs files; the dynamic linker's cache is brought up to date by
# dpkg's ldconfig trigger, not by scripts. The static libraries need
# libcrypto's headers and link library.
set(CPACK_DEBIAN_LIBRARY_PACKAGE_CONTROL_EXTRA ${PROJECT_BINARY_DIR}/debian/symbols
    ${PROJECT_BINARY_DIR}/debian/shlibs ${PROJECT_BINARY_DIR}/debian/triggers)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS
    "libhwid${PROJECT_VERSION_MAJOR} (= ${PROJECT_VERSION}), libssl-dev (>= 3)")
# Earlier releases shipped all of it as one package, hwid: the packages
# that took its files over replace it.
foreach(component DEVELOPMENT TOOL)
  set(CPACK_DEBIAN_${component}_PACKAGE_CONFLICTS hwid)
  set(CPACK_DEBIAN_${component}_PACKAGE_REPLACES hwid)
endforeach()
# The symbols file, one line per call hwid.h declares, each since the
# first version with a shared library (whose symbols carry the version
# node of machine/libhwid.map).
set(first_shared_version 1.3.0)
file(STRINGS ${PROJECT_SOURCE_DIR}/machine/hwid.h calls REGEX "HWID_CALL \\*?hwid_[a-z_]+\\(")
set(symbols "libhwid.so.${PROJECT_VERSION_MAJOR} libhwid${PROJECT_VERSION_MAJOR} #MINVER#\n HWID_1@HWID_1 ${first_shared_version}\n")
foreach(call IN LISTS calls)
  string(REGEX MATCH "hwid_[a-z_]+" call "${call}")
  string(APPEND symbols " ${call}@HWID_1 ${first_shared_version}\n")
endforeach()
file(WRITE ${PROJECT_BINARY_DIR}/debian/symbols "${symbols}")
file(WRITE ${PROJECT_BINARY_DIR}/debian/shlibs
     "libhwid ${PROJECT_VERSION_MAJOR} libhwid${PROJECT_VERSION_MAJOR} (>= ${first_shared_version})\n")
file(WRITE ${PROJECT_BINARY_DIR}/debian/triggers "activate-noawait ldconfig\n")
set(CPACK_STRIP_FILES ON)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/packaging/cpack_generator_options.cmake)
