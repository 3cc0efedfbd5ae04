# The libraries as other projects find them (the development package,
# but for the shared library itself): the identifier library with its
# headers under include/hwid/; the C interface with <hwid.h>, shared
# (libhwid.so.1, hwid::hwid) and static (libhwid.a, hwid::hwid_static),
# whose machine queries say they are not available here; a CMake package
# config and a pkg-config file.
install(TARGETS hwid_identifier EXPORT hwidTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
        FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/hwid/identifier
        COMPONENT development)
install(TARGETS hwid_shared EXPORT hwidTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT library
        NAMELINK_COMPONENT development)
install(TARGETS hwid_machine EXPORT hwidTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
        FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT development
        FILE_SET version_header DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT development)
set(config_dir ${CMAKE_INSTALL_LIBDIR}/cmake/hwid)
install(EXPORT hwidTargets NAMESPACE hwid:: DESTINATION ${config_dir} COMPONENT development)
configure_package_config_file(${PROJECT_SOURCE_DIR}/packaging/hwidConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/hwidConfig.cmake
                              INSTALL_DESTINATION ${config_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/hwidConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/hwidConfig.cmake
              ${PROJECT_BINARY_DIR}/hwidConfigVersion.cmake
        DESTINATION ${config_dir} COMPONENT development)
# pkg-config, beside the CMake package config.
set(pkgconfig_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH HWID_PC_PREFIX_FROM_PCFILEDIR /prefix/${pkgconfig_dir} /prefix)
string(REGEX REPLACE "/$" "" HWID_PC_PREFIX_FROM_PCFILEDIR "${HWID_PC_PREFIX_FROM_PCFILEDIR}")
configure_file(${PROJECT_SOURCE_DIR}/packaging/hwid.pc.in ${PROJECT_BINARY_DIR}/hwid.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/hwid.pc DESTINATION ${pkgconfig_dir} COMPONENT development)
