# The libraries as other projects find them: the identifier library with
# its headers under include/hwid/, the C interface (libhwid.a, whose
# machine queries say they are not available here) with <hwid.h>, a CMake
# package config and a pkg-config file.
install(TARGETS hwid_identifier EXPORT hwidTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/hwid/identifier)
install(TARGETS hwid_machine EXPORT hwidTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
        FILE_SET version_header DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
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
