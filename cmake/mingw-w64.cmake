# Cross-builds the Windows programs with MinGW-w64, for the target triplet
# HWID_MINGW_TRIPLET: i686-w64-mingw32 (the shipped 32-bit x86 build, and
# the default) or x86_64-w64-mingw32. The -posix compilers: GoogleTest needs
# std::mutex, which the -win32 ones lack.
set(CMAKE_SYSTEM_NAME Windows)

if(NOT DEFINED HWID_MINGW_TRIPLET)
  set(HWID_MINGW_TRIPLET i686-w64-mingw32)
endif()
# try_compile projects read this file again: give them the same target.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES HWID_MINGW_TRIPLET)

string(REGEX REPLACE "-.*" "" HWID_WINDOWS_ARCH "${HWID_MINGW_TRIPLET}")
if(HWID_WINDOWS_ARCH STREQUAL "x86_64")
  set(CMAKE_SYSTEM_PROCESSOR AMD64)
  set(mingw_package g++-mingw-w64-x86-64-posix)
else()
  set(CMAKE_SYSTEM_PROCESSOR x86)
  set(mingw_package g++-mingw-w64-i686)
endif()

# Stop before compiler detection when the cross compiler is missing: a
# failed detection would leave the release flags empty in the cache for
# good (see the top-level CMakeLists.txt).
find_program(HWID_MINGW_CXX ${HWID_MINGW_TRIPLET}-g++-posix NO_CACHE)
if(NOT HWID_MINGW_CXX)
  message(FATAL_ERROR "${HWID_MINGW_TRIPLET}-g++-posix not found. Install the "
          "cross compiler first (apt-get install ${mingw_package}, or: cat "
          "scripts/main-packages.txt | xargs bash scripts/install-packages.sh), "
          "then configure again.")
endif()
set(CMAKE_C_COMPILER ${HWID_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${HWID_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${HWID_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${HWID_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
