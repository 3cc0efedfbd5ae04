# Trees configured before the x86-64 build was added name this file as
# their toolchain; it is now mingw-w64.cmake, for either architecture.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
