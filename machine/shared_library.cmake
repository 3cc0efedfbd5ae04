# libhwid.so.1, the C interface as a shared library (soname by major
# version), exporting the hwid.h calls alone, in two builds:
#   hwid_shared      Debian's libhwid1: the system's libcrypto and C++ run
#                    time, which the distribution keeps patched;
#   hwid_standalone  for the Python wheel and the NuGet package, which may
#                    need nothing but glibc: libcrypto and the C++ run time
#                    linked in and hidden (build/<tree>/standalone/).
set(exports_map ${CMAKE_CURRENT_SOURCE_DIR}/libhwid.map)
function(hwid_shared_library target crypto)
  hwid_machine_library(${target} SHARED "${query_platform}" hwid_clock ${crypto})
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME hwid VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR}
    C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
    LINK_DEPENDS ${exports_map})
  target_link_options(${target} PRIVATE -Wl,--version-script=${exports_map}
                      -Wl,--exclude-libs,ALL)
endfunction()

hwid_shared_library(hwid_shared ${HWID_CRYPTO_LIBRARY})
set_target_properties(hwid_shared PROPERTIES EXPORT_NAME hwid)
target_include_directories(hwid_shared PUBLIC $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)

# A static libcrypto: Debian's is position-independent, so it links into a
# shared object (and into the Node.js addon).
find_library(HWID_STATIC_CRYPTO NAMES libcrypto.a REQUIRED)
hwid_shared_library(hwid_standalone ${HWID_STATIC_CRYPTO})
set_target_properties(hwid_standalone PROPERTIES
                      LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/standalone)
target_link_options(hwid_standalone PRIVATE -static-libstdc++ -static-libgcc -s)
target_link_libraries(hwid_standalone PRIVATE ${CMAKE_DL_LIBS} pthread)

if(HWID_BUILD_TESTS)
  # A sanitizer build's libraries need its run time too.
  set(sanitized no)
  if(CMAKE_CXX_FLAGS MATCHES "-fsanitize")
    set(sanitized yes)
  endif()
  add_test(NAME shared_library_exports_the_c_interface_alone
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/shared_library_test.sh
                   ${CMAKE_CURRENT_SOURCE_DIR}/hwid.h $<TARGET_FILE:hwid_shared>
                   $<TARGET_FILE:hwid_standalone> ${sanitized})
endif()
