# hwid.dll, for Windows developers: the C interface, exported by its plain
# names in WINAPI (stdcall) convention, standalone like the programs, with
# import libraries for MinGW (lib/libhwid.dll.a) and Microsoft's linker
# (lib/hwid.lib).
find_program(HWID_LLVM_DLLTOOL NAMES llvm-dlltool llvm-dlltool-14)
find_program(HWID_MINGW_DLLTOOL ${HWID_MINGW_TRIPLET}-dlltool)
if(NOT HWID_LLVM_DLLTOOL OR NOT HWID_MINGW_DLLTOOL)
  message(FATAL_ERROR "hwid.dll's import libraries need llvm-dlltool and "
          "${HWID_MINGW_TRIPLET}-dlltool (apt-get install llvm-14 binutils-mingw-w64, or: "
          "cat scripts/main-packages.txt | xargs bash scripts/install-packages.sh).")
endif()

hwid_machine_library(hwid_dll SHARED "${query_platform}" hwid_clock)
set(exports_def ${CMAKE_CURRENT_BINARY_DIR}/hwid-exports.def)
set_target_properties(hwid_dll PROPERTIES OUTPUT_NAME hwid PREFIX ""
                      LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin
                      ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
# The exports as the linker made them, for the import libraries.
target_link_options(hwid_dll PRIVATE -Wl,--output-def,${exports_def})
if(HWID_WINDOWS_ARCH STREQUAL "i686")
  # stdcall names carry @N (the bytes of arguments) in the objects; the DLL
  # exports them without, as Windows' own DLLs do, so that C#'s DllImport
  # and Python's ctypes find them by their plain names.
  target_link_options(hwid_dll PRIVATE -Wl,--kill-at)
  set(llvm_machine i386)
else()
  set(llvm_machine i386:x86-64)
endif()
hwid_add_version_resource(hwid_dll "HWID machine identifier library" hwid.dll)

# The linker's own import library names the functions without their @N,
# which no x86 caller asks for: both import libraries are made again from
# the exports with their decorated names, importing the plain ones (-k).
add_custom_command(TARGET hwid_dll POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DEXPORTS_DEF=${exports_def}
          -DDEF=${CMAKE_CURRENT_BINARY_DIR}/hwid.def
          -P ${CMAKE_CURRENT_SOURCE_DIR}/decorated_def.cmake
  COMMAND ${HWID_MINGW_DLLTOOL} -k -d ${CMAKE_CURRENT_BINARY_DIR}/hwid.def -D hwid.dll
          -l $<TARGET_LINKER_FILE_NAME:hwid_dll>
  COMMAND ${HWID_LLVM_DLLTOOL} -m ${llvm_machine} -k -d ${CMAKE_CURRENT_BINARY_DIR}/hwid.def
          -D hwid.dll -l hwid.lib
  # dlltool names the library's members after the path it is given: a
  # relative one keeps the build's path out of them.
  WORKING_DIRECTORY $<TARGET_LINKER_FILE_DIR:hwid_dll>
  VERBATIM)
set_property(TARGET hwid_dll APPEND PROPERTY ADDITIONAL_CLEAN_FILES ${CMAKE_BINARY_DIR}/lib/hwid.lib)

if(HWID_BUILD_TESTS)
  find_program(HWID_LLVM_READOBJ NAMES llvm-readobj llvm-readobj-14 REQUIRED)
  add_test(NAME hwid_dll_exports_the_c_interface_standalone
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/dll_test.sh ${CMAKE_OBJDUMP} ${CMAKE_NM}
                   ${HWID_LLVM_READOBJ} $<TARGET_FILE:hwid_dll> $<TARGET_LINKER_FILE:hwid_dll>
                   ${CMAKE_BINARY_DIR}/lib/hwid.lib
                   ${PROJECT_SOURCE_DIR}/app/vista_imports.txt ${HWID_WINDOWS_ARCH})
  add_test(NAME hwid_lib_links_with_an_msvc_style_linker
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/msvc_link_test.sh ${HWID_WINDOWS_ARCH}
                   ${CMAKE_CURRENT_SOURCE_DIR}/msvc_consumer.c
                   ${CMAKE_CURRENT_SOURCE_DIR} ${HWID_VERSION_HEADER_DIR}
                   ${CMAKE_BINARY_DIR}/lib/hwid.lib $<TARGET_FILE:hwid_dll>
                   ${CMAKE_CROSSCOMPILING_EMULATOR})
  set_tests_properties(hwid_lib_links_with_an_msvc_style_linker PROPERTIES SKIP_RETURN_CODE 77)
  hwid_runs_under_wine(hwid_lib_links_with_an_msvc_style_linker)
  add_test(NAME hwid_dll_carries_its_version
           COMMAND ${PROJECT_SOURCE_DIR}/app/version_resource_test.sh $<TARGET_FILE:hwid_dll>
                   ${PROJECT_VERSION} hwid.dll)
endif()
